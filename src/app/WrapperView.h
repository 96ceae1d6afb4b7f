#pragma once
// The views of the print-preview frames. CMyPreviewView shows printed pages
// with the preview toolbar (print, next and previous page, two pages, zoom,
// close); CWrapperView prints or previews the pages of a CPrintFrame's draw
// callback.
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/ui/PrintDriver.h"

class QPrintPreviewWidget;
class QToolBar;
class CPrintFrame;

constexpr unsigned ID_PREVIEW_CLOSE = 58112;
constexpr unsigned ID_PREVIEW_NUMPAGE = 58113;
constexpr unsigned ID_PREVIEW_NEXT = 58114;
constexpr unsigned ID_PREVIEW_PREV = 58115;
constexpr unsigned ID_PREVIEW_PRINT = 58116;
constexpr unsigned ID_PREVIEW_ZOOMIN = 58117;
constexpr unsigned ID_PREVIEW_ZOOMOUT = 58118;

class CMyPreviewView : public QWidget {
  Q_OBJECT

 public:
  // Shows the pages that `paint` draws on the printer it is given.
  CMyPreviewView(const QPrinter& settings, std::function<void(QPrinter*)> paint, QWidget* parent = nullptr);
  ~CMyPreviewView() override;

  // 58112 and 58116; what they do is the owner's.
  void OnPreviewClose();
  void OnPreviewPrint();
  std::function<void()> m_onClose;
  std::function<void()> m_onPrint;

  int GetPageCount() const;
  int GetCurrentPage() const;
  void OnNextPage();
  void OnPrevPage();
  void OnTwoPages();
  void OnZoomIn();
  void OnZoomOut();
  // Draws the pages again.
  void UpdatePreview();
  QToolBar* GetToolBar() const { return m_pToolBar; }

 private:
  std::unique_ptr<QPrinter> m_printer;
  std::function<void(QPrinter*)> m_paint;
  QToolBar* m_pToolBar = nullptr;
  QPrintPreviewWidget* m_pPreview = nullptr;
  bool m_bTwoPages = false;
};

class CWrapperView : public QWidget {
  Q_OBJECT

 public:
  explicit CWrapperView(QWidget* parent = nullptr);
  ~CWrapperView() override;

  // Starts the preview of the frame's pages in the frame.
  void StartPreview(CPrintFrame* frame);
  // 57607: the print dialog, then the pages through the frame's callback.
  void OnFilePrint();

  CPrintFrame* m_pPrintFrame = nullptr;

 private:
  bool DoPrintPreview(CPrintFrame* frame);
  CPrintCallbacks Callbacks() const;
};
