// The files the programs ship are found from every place a program runs:
// the build tree, a tree installed with "cmake --install" and that installed
// tree moved to another folder. Each layout is real: this build's programs
// are installed, and the installed tree is then moved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/DocTestSupport.h"
#include "model/GradeCj.h"
#include "model/VelmarDoc.h"
#include "platform/core/FileIo.h"
#include "platform/core/ShippedData.h"
#include "reports/core/CommentLibrary.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = VELMAR_SOURCE_DIR;
const std::string kBuild = VELMAR_BINARY_DIR;

bool Inside(const std::string& path, const std::string& root) {
  const std::string canonicalRoot = fs::weakly_canonical(fs::u8path(root)).u8string() + "/";
  return fs::weakly_canonical(fs::u8path(path)).u8string().rfind(canonicalRoot, 0) == 0;
}

struct Layout {
  std::string name;
  std::string root;       // everything found must lie below it
  std::string velmarDir;  // the folder of each program
  std::string tovikDir;
};

// Velmar's comment library: every tab of both sets reads a file of phrases.
void ExpectCommentLibrary(const Layout& layout) {
  const std::string folder = cardchart::ChooseCommentFolder(core::ShippedDataFolders(layout.velmarDir, "velmar"));
  EXPECT_TRUE(Inside(folder, layout.root)) << folder;
  for (int set = 0; set < cardchart::kCommentTabSets; ++set) {
    for (int tab = 0; tab < static_cast<int>(cardchart::CommentCategories(set).size()); ++tab) {
      const cardchart::CCommentLibraryText text =
          cardchart::LoadCommentLibrary(cardchart::CommentFilePath(folder, set, tab));
      EXPECT_EQ(text.state, cardchart::CommentLoad::Loaded) << text.text;
    }
  }
}

// Velmar's query site from an empty start-up folder: the shipped templates.
void ExpectWebTemplates(const Layout& layout) {
  const std::string templates = core::FindShippedFile(core::ShippedDataFolders(layout.velmarDir, "velmar"), "web");
  ASSERT_FALSE(templates.empty());
  EXPECT_TRUE(Inside(templates, layout.root)) << templates;
  TempDir start;
  ScriptedInterface ui;
  CMyDoc doc;
  FillTestGrade(doc, 0, {0});
  ASSERT_EQ(doc.GetGrade(0)->MakeQueryWebsite(start.path.u8string(), templates), 1) << ui.messages.at(0);
  const std::string site = doc.GetGrade(0)->SiteFolder(start.path.u8string());
  for (const char* name : {"#cj.asa", "cj.asp", "cj2.asp"}) EXPECT_TRUE(core::FileExists(site + "/" + name)) << name;
}

// Tovik's sample summary, the very file kept in the source tree.
void ExpectTovikSample(const Layout& layout) {
  const std::string sample = core::FindShippedFile(core::ShippedDataFolders(layout.tovikDir, "tovik"), "示例文件.cjl");
  ASSERT_FALSE(sample.empty());
  EXPECT_TRUE(Inside(sample, layout.root)) << sample;
  std::string found, committed;
  ASSERT_TRUE(core::ReadWholeFile(sample, found));
  ASSERT_TRUE(core::ReadWholeFile(kSource + "/resources/示例文件.cjl", committed));
  EXPECT_TRUE(found == committed);
}

void ExpectEverythingFound(const Layout& layout) {
  SCOPED_TRACE(layout.name);
  ExpectCommentLibrary(layout);
  ExpectWebTemplates(layout);
  ExpectTovikSample(layout);
}

}  // namespace

TEST(ShippedData, FoundFromTheBuildTreeTheInstalledTreeAndTheMovedTree) {
  ExpectEverythingFound({"build tree", kBuild, kBuild + "/apps/velmar", kBuild + "/apps/tovik"});

  TempDir dir;
  const std::string prefix = dir.File("prefix");
  const std::string command = std::string("\"") + VELMAR_CMAKE + "\" --install \"" + kBuild + "\" --prefix \"" +
                              prefix + "\" > \"" + dir.File("install.log") + "\" 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  ASSERT_TRUE(core::FileExists(prefix + "/bin/velmar"));
  ASSERT_TRUE(core::FileExists(prefix + "/bin/tovik"));
  ExpectEverythingFound({"installed", prefix, prefix + "/bin", prefix + "/bin"});

  const std::string moved = dir.File("elsewhere/其他位置");
  fs::create_directories(fs::u8path(moved).parent_path());
  fs::rename(fs::u8path(prefix), fs::u8path(moved));
  ASSERT_FALSE(fs::exists(fs::u8path(prefix)));
  ExpectEverythingFound({"moved", moved, moved + "/bin", moved + "/bin"});
}

TEST(ShippedData, FoldersAreTheProgramsOwnThenItsShareFolder) {
  EXPECT_EQ(core::ShippedDataFolders("/opt/x/bin", "velmar"),
            (std::vector<std::string>{"/opt/x/bin", "/opt/x/share/velmar"}));
  EXPECT_EQ(core::ShippedDataFolders("/b/apps/tovik/", "tovik"),
            (std::vector<std::string>{"/b/apps/tovik", "/b/apps/share/tovik"}));

  TempDir dir;
  const std::string first = dir.File("first"), second = dir.File("second");
  fs::create_directories(fs::u8path(first));
  fs::create_directories(fs::u8path(second + "/pyk"));
  ASSERT_TRUE(core::SaveFileAtomically(second + "/a.txt", "x"));
  EXPECT_EQ(core::FindShippedFile({first, second}, "pyk"), second + "/pyk");
  EXPECT_EQ(core::FindShippedFile({first, second}, "a.txt"), second + "/a.txt");
  EXPECT_EQ(core::FindShippedFile({first, second}, "none"), "");
  ASSERT_TRUE(core::SaveFileAtomically(first + "/a.txt", "y"));
  EXPECT_EQ(core::FindShippedFile({first, second}, "a.txt"), first + "/a.txt");
}
