#pragma once
// Tovik's application object: start-up, the start list of recent summary
// files and the sample file, the recent-file list, the About box and the
// help command.
#include <QStringList>
#include <memory>
#include <string>

#include "app/WinApp.h"

namespace tovik {
class CMainFrame;
class CMyDoc;
}  // namespace tovik

class CTovikApp : public CWinApp {
 public:
  static constexpr const char* kAppName = "各校汀州册";
  static constexpr const char* kMainTitle = "泽川市学生汀州录 V2009";
  static constexpr const char* kSampleFile = "示例文件.cjl";

  CTovikApp();
  ~CTovikApp() override;

  bool InitInstance(const QStringList& arguments) override;

  // The recent files, then the sample file when there is room for it and
  // it exists. The sample is looked for in the start-up directory, then
  // among the data the program ships (ShippedSampleDir).
  void BuildStartList();
  void OnAppAbout() override;

  tovik::CMyDoc* GetDocument() const { return m_pDoc.get(); }
  tovik::CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
  // The folder of the sample file the program ships; "" when it has none.
  static std::string ShippedSampleDir();

  // The folder of the sample file in the start list ("" without one); the
  // start dialog names the sample by it.
  std::string m_strSampleDir;

 protected:
  CFrameWnd* GetFrame() const override;
  bool HasDocument() const override { return m_pDoc != nullptr; }
  void OpenPath(const std::string& path) override;

 private:
  std::unique_ptr<tovik::CMyDoc> m_pDoc;
  std::unique_ptr<tovik::CMainFrame> m_pMainFrame;
};
