#pragma once
// The file commands both programs' documents carry, with their enabling
// rule: saving and closing want a document that has a path. The program's
// own document commands build on this.
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CommandIds.h"

class QWidget;

template <class Doc>
class CDocFileCommands : public CCmdTarget {
 protected:
  // `parent` owns the dialogs the commands open.
  CDocFileCommands(Doc& doc, QWidget* parent) : m_doc(doc), m_pParent(parent) {
    auto needsPath = [this](CCmdUI& ui) { OnUpdateNeedsPath(ui); };
    OnCommand(ID_FILE_NEW, [this] { m_doc.OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { m_doc.OnFileOpen(); });
    OnCommand(ID_FILE_SAVE, [this] { m_doc.OnFileSave(); });
    OnUpdateCommand(ID_FILE_SAVE, needsPath);
    OnCommand(ID_FILE_SAVE_AS, [this] { m_doc.OnFileSaveAs(); });
    OnUpdateCommand(ID_FILE_SAVE_AS, needsPath);
    OnCommand(ID_FILE_CLOSE, [this] { m_doc.OnFileClose(); });
    OnUpdateCommand(ID_FILE_CLOSE, needsPath);
  }

  void OnUpdateNeedsPath(CCmdUI& ui) const { ui.Enable(!m_doc.m_strPath.empty()); }

  Doc& m_doc;
  QWidget* m_pParent;
};
