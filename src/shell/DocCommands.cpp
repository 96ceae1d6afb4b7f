#include "shell/DocCommands.h"

#include "model/VelmarDoc.h"
#include "platform/ui/CommandIds.h"

CDocCommands::CDocCommands(CMyDoc& doc) : m_doc(doc) {
  auto needsPath = [this](CCmdUI& ui) { OnUpdateNeedsPath(ui); };
  OnCommand(ID_FILE_NEW, [this] { m_doc.OnFileNew(); });
  OnCommand(ID_FILE_OPEN, [this] { m_doc.OnFileOpen(); });
  OnCommand(ID_FILE_SAVE, [this] { m_doc.OnFileSave(); });
  OnUpdateCommand(ID_FILE_SAVE, needsPath);
  OnCommand(ID_FILE_SAVE_AS, [this] { m_doc.OnFileSaveAs(); });
  OnUpdateCommand(ID_FILE_SAVE_AS, needsPath);
  OnCommand(ID_FILE_CLOSE, [this] { m_doc.OnFileClose(); });
  OnUpdateCommand(ID_FILE_CLOSE, needsPath);

  OnCommand(ID_IMPORT_CLASSES, [this] { m_doc.OnImportClasses(); });
  OnCommand(ID_STORE_CLASSES_SEPARATELY, [this] { m_doc.OnStoreClassesSeparately(); });
  OnUpdateCommand(ID_STORE_CLASSES_SEPARATELY, [this](CCmdUI& ui) { OnUpdateNeedsGrade(ui); });
  // Routed here and answered without effect.
  OnCommand(ID_NEW_CLASS, [] {});
}

void CDocCommands::OnUpdateNeedsPath(CCmdUI& ui) const { ui.Enable(!m_doc.m_strPath.empty()); }

void CDocCommands::OnUpdateNeedsGrade(CCmdUI& ui) const { ui.Enable(m_doc.GetCurGrade() != nullptr); }
