#pragma once
// The view of a grid's print-preview frame: shows the grid's printed pages
// with the preview toolbar; when the preview ends it shows the window the
// grid hid, gives it the main window back and closes the frame.
#include <QPointer>
#include <QWidget>

#include "grid/GridCtrl.h"

class CMyPreviewView;

class CViewPrintPreview : public QWidget, public IGridPreviewView {
  Q_OBJECT

 public:
  explicit CViewPrintPreview(QWidget* parent = nullptr);
  ~CViewPrintPreview() override;

  // Makes the grids' preview frames from now on.
  static void RegisterTemplate();
  // A new, hidden preview frame, titled with the program's name; answers
  // its view.
  static CViewPrintPreview* CreateFrame();
  static const char* PreviewFrameTitle();

  QWidget* GetFrame() override { return window(); }
  void SetPreviewSource(CGridCtrl* grid, QWidget* hiddenMain) override;
  void DoFilePrintPreview() override;
  // The end of the preview (its close button, the frame's close box, or
  // after printing from the preview).
  void OnEndPrintPreview();
  CMyPreviewView* GetPreviewView() const { return m_pPreview; }

  QPointer<CGridCtrl> m_pGrid;
  QPointer<QWidget> m_pHiddenMain;

 private:
  friend class CGridPreviewFrame;
  void RestoreHiddenMain();

  CMyPreviewView* m_pPreview = nullptr;
  bool m_bEnded = false;
};
