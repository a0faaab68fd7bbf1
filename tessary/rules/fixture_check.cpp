/*
 * Gathers what is wrong with a fixture before it is saved, as a list of problems that either warn
 * or block. The header comes first, then each counted channel with its entries, while one map of
 * claims finds things that two channels both use. If nothing blocks by then, the fixture is
 * written to memory and read back as a last test. Callers show the list and use anyBlocksSaving to
 * decide whether the user may go on regardless.
 */
#include "tessary/rules/fixture_check.h"

#include <map>
#include <utility>

#include "common/gbk_text.h"
#include "tessary/fixture/fixture_library_reader.h"
#include "tessary/fixture/fixture_library_writer.h"
#include "tessary/fixture/fixture_text_rules.h"
#include "tessary/fixture/fixture_vocabulary.h"
#include "tessary/rules/channel_rules.h"

namespace fv = fixture_vocabulary;
using fixture_text_rules::TextPlace;

namespace {

class ProblemList {
public:
    // Channel 0 means the fixture as a whole, and entry -1 means no particular entry. Entry
    // positions count from 0.
    void add(int channel, int entry, const QString& text, bool blocks = false)
    {
        list_.append({channel, entry, text, blocks});
    }
    // Moves the list out, so it is meant to be called once, after the last add.
    QList<FixtureProblem> take() { return std::move(list_); }

private:
    QList<FixtureProblem> list_;
};

QString entryName(const FunctionEntry& e, int position)
{
    // Position 0 is shown as item 1. The name goes in last, so a percent sign in it cannot be
    // taken for a placeholder.
    return QStringLiteral("第%1项“%2%3”")
        .arg(position + 1)
        .arg(fv::functionKindLabel(e.kind))
        .arg(e.name.isEmpty() ? QString() : QStringLiteral(" ") + gbk::decode(e.name));
}

bool unstorable(const QByteArray& text, TextPlace place)
{
    return fixture_text_rules::firstUnstorableByte(text, place) >= 0;
}

void checkEntries(int number, const ChannelDefinition& channel, ProblemList& out)
{
    const QList<FunctionEntry>& entries = channel.functions;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const FunctionEntry& e = entries[i];
        const int pos = static_cast<int>(i);
        const QString what = entryName(e, pos);
        // The index is judged only when the kind belongs to the channel's type, which gives one
        // message for a wrong kind instead of two.
        if (fv::channelTypeOfKind(e.kind) != channel.type)
            out.add(number, pos, what + QStringLiteral("的效果类型不属于此通道类型。"), true);
        else if (fv::groupName(e.kind, e.index).isEmpty())
            out.add(number, pos, what + QStringLiteral("的效果类型系数无效。"), true);
        if (e.min < 0 || e.max > channel_rules::kDmxMax || e.defaultValue < 0 || e.defaultValue > channel_rules::kDmxMax)
            out.add(number, pos, what + QStringLiteral("的DMX值超出0到255。"), true);
        // The default is compared only with a range in proper order, since no value could lie
        // inside a reversed one. Both findings are warnings, unlike values outside 0 to 255.
        if (e.max < e.min)
            out.add(number, pos, what + QStringLiteral("的最后一个DMX值小于第一个DMX值。"));
        else if (e.defaultValue < e.min || e.defaultValue > e.max)
            out.add(number, pos, what + QStringLiteral("的默认DMX值不在范围内。"));
        if (unstorable(e.name, TextPlace::SectionName))
            out.add(number, pos, what + QStringLiteral("的名称含有文件无法保存的字符。"), true);
        // Looking only at earlier entries reports each overlapping pair once, on the later entry.
        // Both ends count: 0-100 and 100-200 overlap at 100, 0-99 and 100-199 do not.
        for (qsizetype j = 0; j < i; ++j) {
            const FunctionEntry& o = entries[j];
            if (e.min <= o.max && o.min <= e.max)
                out.add(number, pos, what + QStringLiteral("与第%1项的DMX范围重叠。").arg(j + 1));
        }
    }
}


void claim(std::map<QByteArray, int>& claims, const QByteArray& key, int number, const QString& text, ProblemList& out)
{
    // emplace keeps the first claimant, so if channels 2, 5 and 7 share a key, 5 and 7 are both
    // reported against 2. A repeat within one channel is no conflict.
    const auto [it, fresh] = claims.emplace(key, number);
    if (!fresh && it->second != number)
        out.add(number, -1, QStringLiteral("%1与通道%2重复。").arg(text).arg(it->second));
}

}  // namespace

QList<FixtureProblem> checkFixture(const FixtureDefinition& fixture)
{
    ProblemList out;
    if (unstorable(fixture.typeText, TextPlace::HeaderText))
        out.add(0, -1, QStringLiteral("灯具型号或版本号含有文件无法保存的字符。"), true);
    if (unstorable(fixture.manufacturer, TextPlace::HeaderText))
        out.add(0, -1, QStringLiteral("制造商含有文件无法保存的字符。"), true);
    if (fixture.channelCount < 1 || fixture.channelCount > channel_rules::kMaxChannels)
        out.add(0, -1, QStringLiteral("通道数量必须在1到%1之间。").arg(channel_rules::kMaxChannels), true);

    // Single types, indexed headers and effect groups share this map; the "group:" prefix keeps
    // group names apart from the others.
    std::map<QByteArray, int> claims;
    // The limit keeps an excessive count, already reported above, from adding a line for each
    // channel beyond 50.
    for (int number = 1; number <= std::min(fixture.channelCount, channel_rules::kMaxChannels); ++number) {
        const auto it = fixture.channels.find(number);
        // A channel absent from the map is treated like an unset one. It only warns, and there is
        // nothing further to check on it.
        if (it == fixture.channels.end() || it->second.type == ChannelType::Unset) {
            out.add(number, -1, QStringLiteral("没有设定通道类型。"));
            continue;
        }
        const ChannelDefinition& c = it->second;
        const QString label = fv::channelTypeLabel(c.type);
        if (channel_rules::isSingleType(c.type))
            claim(claims, fv::channelTypeFileName(c.type), number, label, out);
        if (fv::channelTypeIndexRole(c.type) == fv::IndexRole::ChannelIndex) {
            // An empty header name means the index does not suit the type. It must not be claimed,
            // or two such channels would seem to clash with each other.
            const QByteArray header = fv::channelHeaderName(c.type, c.index);
            if (header.isEmpty())
                out.add(number, -1, QStringLiteral("%1没有有效的通道功能系数。").arg(label));
            else
                claim(claims, header, number, QStringLiteral("%1 系数%2").arg(label).arg(c.index), out);
            if (unstorable(c.name, TextPlace::SectionName))
                out.add(number, -1, QStringLiteral("自定义名称含有文件无法保存的字符。"), true);
        }
        QList<QByteArray> groupsHere;
        // Several entries may belong to one group, so the names are gathered first and each is
        // claimed once per channel; otherwise a clash would be reported once per entry.
        for (const FunctionEntry& e : c.functions) {
            const QByteArray group = fv::groupName(e.kind, e.index);
            if (!group.isEmpty() && !groupsHere.contains(group))
                groupsHere.append(group);
        }
        for (const QByteArray& group : groupsHere)
            claim(claims, "group:" + group, number, QStringLiteral("效果组 %1").arg(QString::fromLatin1(group)), out);
        checkEntries(number, c, out);
    }

    QList<FixtureProblem> problems = out.take();
    // Skipped when a blocking problem is already known, as the save is refused anyway. The read
    // must succeed, but its result is not compared with the fixture. A failure of either step
    // blocks saving.
    if (!anyBlocksSaving(problems)) {
        QByteArray bytes;
        const FixtureWriteResult written = FixtureLibraryWriter::write(fixture, bytes);
        FixtureDefinition readBack;
        if (!written.ok())
            problems.append({written.channel, written.entry, QStringLiteral("无法写入文件：") + written.describe(), true});
        else if (const FixtureReadResult read = FixtureLibraryReader::read(bytes, readBack); !read.ok())
            problems.append({0, -1, QStringLiteral("保存的文件将无法读回：") + read.describe(), true});
    }
    return problems;
}

bool anyBlocksSaving(const QList<FixtureProblem>& problems)
{
    for (const FixtureProblem& p : problems)
        if (p.blocksSaving)
            return true;
    return false;
}
