/*
 * Keeps two lists in QSettings, the named controllers and the recently typed addresses, and checks
 * an entry before it is saved. Loading puts each stored address through network_address::parse and
 * drops what fails, while storing writes the list as given. The functions hold no state: a caller
 * loads a list, changes its own copy and stores it back.
 */
#include "vantor/network/network_controllers.h"

#include "vantor/link/network_address.h"
#include "vantor/link/network_texts.h"

#include <QSettings>

namespace network_controllers {

namespace {
const QString kControllersKey = QStringLiteral("NetworkControllers");
const QString kHistoryKey = QStringLiteral("NetworkAddressHistory");
}  // namespace

QList<NetworkController> load(const QSettings& settings)
{
    QList<NetworkController> out;
    for (const QVariant& item : settings.value(kControllersKey).toList()) {
        const QVariantMap map = item.toMap();
        NetworkController c{map.value(QStringLiteral("name")).toString(), map.value(QStringLiteral("address")).toString()};
        // An entry whose address doesn't parse is skipped silently, so storing the loaded list
        // again removes it from the settings for good.
        if (network_address::parse(c.address))
            out.append(c);
    }
    return out;
}

void store(QSettings& settings, const QList<NetworkController>& controllers)
{
    QVariantList list;
    for (const NetworkController& c : controllers)
        list.append(QVariantMap{{QStringLiteral("name"), c.name}, {QStringLiteral("address"), c.address}});
    settings.setValue(kControllersKey, list);
}

QStringList portEntries(const QList<NetworkController>& controllers)
{
    QStringList out;
    for (const NetworkController& c : controllers)
        out.append(network_address::entry(c.name, c.address));
    return out;
}

QStringList loadHistory(const QSettings& settings)
{
    QStringList out;
    for (const QString& a : settings.value(kHistoryKey).toStringList()) {
        if (network_address::parse(a))
            out.append(a);
    }
    return out.mid(0, kHistoryLength);
}

void storeHistory(QSettings& settings, const QStringList& history)
{
    settings.setValue(kHistoryKey, history);
}

QStringList remember(QStringList history, const QString& address)
{
    const QString a = address.trimmed();
    // Removing before prepending moves a repeated address to the front: b, a, c with a typed again
    // becomes a, b, c. With ten other addresses stored, the oldest falls off the end.
    history.removeAll(a);
    history.prepend(a);
    return history.mid(0, kHistoryLength);
}

QString problemWith(const NetworkController& controller, const QList<NetworkController>& others)
{
    const QString name = controller.name.trimmed();
    if (name.isEmpty())
        return QStringLiteral("名称不能为空。");
    // The port box finds the address inside the brackets of "name (address)".
    if (name.contains(QLatin1Char('(')) || name.contains(QLatin1Char(')')))
        return QStringLiteral("名称中不能有括号。");
    if (!network_address::parse(controller.address) || controller.address.contains(QLatin1Char('(')))
        return network_texts::badAddress(controller.address);
    // Names are compared trimmed and case-sensitively. When a saved entry is edited, it must be
    // left out of others, or its own unchanged name counts as taken.
    for (const NetworkController& other : others) {
        if (other.name.trimmed() == name)
            return QStringLiteral("名称“%1”已经存在。").arg(name);
    }
    return {};
}

}  // namespace network_controllers
