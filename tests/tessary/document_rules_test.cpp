/*
 * Tests for the rules around a fixture document: when two records hold the same file content,
 * which path a save proposes, where the library folder is looked for and how the window title
 * reads. The comparison tests start from a small two-channel record, change one thing in a new
 * copy and compare it with an untouched one. The path and title tests work on plain strings, so
 * the folders they name need not exist.
 */
#include "tessary/rules/document_rules.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

#include "fixture_builders.h"
#include "tessary/fixture/fixture_vocabulary.h"

namespace {

namespace dr = document_rules;
using CT = ChannelType;
using FK = FunctionKind;

// Builds a new record on each call, so a change made for one case cannot reach the next.
FixtureDefinition twoChannels()
{
    FixtureDefinition f;
    f.typeText = "Spot-V1.00";
    f.channelCount = 2;
    f.channels = {{1, channel(CT::Dimmer, -1, {}, {entry(FK::Brightness, 1, "Dim", 0, 255, 0)})}, {2, channel(CT::Pan)}};
    return f;
}

struct ContentCase {
    const char* what;
    std::function<void(FixtureDefinition&)> change;
    // Whether the record still has the same file content after the change.
    bool same;
};

TEST(DocumentRules, SameFileContentSeesOnlyWhatAFileHolds)
{
    // A channel numbered 3 is not seen while the count is 2, but lowering the count to 1 is seen.
    // The editor's default mark and the version word do not count as content either.
    const ContentCase cases[] = {
        {"untouched", [](FixtureDefinition&) {}, true},
        {"model text", [](FixtureDefinition& f) { f.typeText = "Wash-V1.00"; }, false},
        {"pan angle", [](FixtureDefinition& f) { f.panAngle = 540; }, false},
        {"channel count", [](FixtureDefinition& f) { f.channelCount = 1; }, false},
        {"entry name", [](FixtureDefinition& f) { f.channels[1].functions[0].name = "Dimmer"; }, false},
        {"channel type", [](FixtureDefinition& f) { f.channels[2].type = CT::Tilt; }, false},
        {"channel above the count", [](FixtureDefinition& f) { f.channels[3] = channel(CT::Zoom); }, true},
        {"default mark of the editor", [](FixtureDefinition& f) { f.channels[1].functions[0].isDefault = true; }, true},
        {"version word", [](FixtureDefinition& f) { f.version = 1; }, true},
    };
    for (const ContentCase& c : cases) {
        FixtureDefinition changed = twoChannels();
        c.change(changed);
        EXPECT_EQ(dr::sameFileContent(changed, twoChannels()), c.same) << c.what;
        // The answer must not depend on which side was changed, for example on which of the two
        // maps has the extra channel.
        EXPECT_EQ(dr::sameFileContent(twoChannels(), changed), c.same) << c.what << " (swapped)";
    }
}

TEST(DocumentRules, AMissingChannelReadsAsAnUnsetOne)
{
    FixtureDefinition a = twoChannels();
    a.channelCount = 3;
    // Both records count three channels, but only b has a map entry for the third. That entry
    // makes no difference until it holds something, here a name.
    FixtureDefinition b = a;
    b.channels[3] = ChannelDefinition{};
    EXPECT_TRUE(dr::sameFileContent(a, b));
    b.channels[3].name = "x";
    EXPECT_FALSE(dr::sameFileContent(a, b));
}

TEST(DocumentRules, AHugeCountDoesNotWalkBillionsOfChannels)
{
    FixtureDefinition a = twoChannels();
    // This is the largest int, while the map holds two channels. A loop up to the count would take
    // over two billion steps, and stepping an int past it would overflow.
    a.channelCount = 2147483647;
    EXPECT_TRUE(dr::sameFileContent(a, a));
}

struct ProposalCase {
    const char* what;
    const char* currentFile;
    const char* model;
    const char* folder;
    const char* proposed;
};

TEST(DocumentRules, SaveIsProposedAsTheCurrentFileOrTheModelInTheLibraryFolder)
{
    // The current file wins over model and folder. Otherwise the trimmed model becomes the file
    // name, and "file.dat" replaces a model that is empty, contains a slash or is "..", so that
    // the proposal stays inside the library folder. Without a folder the bare name is proposed.
    const ProposalCase cases[] = {
        {"current file wins", "/a/b/Old.dat", "Spot", "/lib", "/a/b/Old.dat"},
        {"model in the library folder", "", "Spot 575", "/lib", "/lib/Spot 575.dat"},
        {"model trimmed", "", "  Spot  ", "/lib", "/lib/Spot.dat"},
        {"no folder known", "", "Spot", "", "Spot.dat"},
        {"no model", "", "", "/lib", "/lib/file.dat"},
        {"model not a file name", "", "a/b", "/lib", "/lib/file.dat"},
        {"model climbing out", "", "..", "/lib", "/lib/file.dat"},
        {"chinese model", "", "摇头灯", "/lib", "/lib/摇头灯.dat"},
    };
    for (const ProposalCase& c : cases) {
        EXPECT_EQ(dr::proposedSavePath(QString::fromUtf8(c.currentFile), QString::fromUtf8(c.model), QString::fromUtf8(c.folder)),
                  QString::fromUtf8(c.proposed))
            << c.what;
    }
}

TEST(DocumentRules, LibraryFolderBesideTheProgramsThenVantorsDataFolder)
{
    // The order of the list matters: the folder beside the programs comes first. An empty data
    // folder drops the second candidate.
    EXPECT_EQ(dr::libraryFolderCandidates(QStringLiteral("/opt/k"), QStringLiteral("/home/u/.local/share")),
              (QStringList{QStringLiteral("/opt/k/标准灯具库文件"), QStringLiteral("/home/u/.local/share/vantor/标准灯具库文件")}));
    EXPECT_EQ(dr::libraryFolderCandidates(QStringLiteral("/opt/k"), {}), QStringList{QStringLiteral("/opt/k/标准灯具库文件")});
}

TEST(DocumentRules, TitleNamesTheFileFirst)
{
    EXPECT_EQ(dr::windowTitle(QStringLiteral("tessary 1.0"), {}), QStringLiteral("tessary 1.0"));
    // Only the last part of the path appears, and without a file the program text stands alone.
    EXPECT_EQ(dr::windowTitle(QStringLiteral("tessary 1.0"), QStringLiteral("/lib/Spot.dat")), QStringLiteral("Spot.dat - tessary 1.0"));
}

}  // namespace
