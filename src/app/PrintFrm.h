#pragma once
// A frame that prints or previews pages a caller draws itself (the report
// card). It hides its owner for the time of the preview, is the
// application's main window while it is open, and on closing shows the owner
// again and gives the main window back to the window that had it before.
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <string>

#include "platform/ui/PrintDriver.h"

class CWrapperView;
class CMyPreviewView;

// Draws one page: (device context, print information, context object).
using PrintDrawCallback = std::function<void(CDC*, CPrintInfo*, void*)>;

class CPrintFrame : public QMainWindow {
  Q_OBJECT

 public:
  // Creates and shows the frame at once; with `directPrint` it prints (after
  // the print dialog) without a preview and then closes itself.
  CPrintFrame(PrintDrawCallback draw, QWidget* owner, void* context, int directPrint, const char* title = nullptr);
  ~CPrintFrame() override;

  // The title for an owner with the given caption.
  static std::string FrameTitle(const char* title, const std::string& ownerText);

  // Shows the owner, hands the main window back and destroys the frame
  // (later, so a handler of the frame may still run to its end).
  void ClosePrintFrame();

  CMyPreviewView* GetPreviewView() const { return m_pPreviewView; }

  QPointer<QWidget> m_pOwner;
  void* m_pContext = nullptr;
  PrintDrawCallback m_pDraw;
  int m_bDirectPrint = 0;
  CWrapperView* m_pView = nullptr;
  CMyPreviewView* m_pPreviewView = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void RestoreOwner();
  QPointer<QWidget> m_pPreviousMain;
  bool m_bRestored = false;
};
