// The page-routes fuzz target in the ordinary suite: every seed of its corpus, and each seed cut
// short at every length, goes through all pages of the page table without a fault.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

TEST(PageRoutesCorpus, EverySeedAndEveryCutOfItIsHandled)
{
    const QDir corpus(QStringLiteral(PAGE_ROUTES_CORPUS));
    const QStringList seeds = corpus.entryList(QDir::Files);
    ASSERT_FALSE(seeds.isEmpty()) << PAGE_ROUTES_CORPUS;
    for (const QString& seed : seeds) {
        QFile file(corpus.filePath(seed));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << seed.toStdString();
        const QByteArray bytes = file.readAll();
        for (qsizetype cut = 1; cut <= bytes.size(); ++cut)
            EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()), size_t(cut)), 0)
                << seed.toStdString() << " cut at " << cut;
    }
}

}  // namespace
