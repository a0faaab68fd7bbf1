#include "vantor/link/receive_dispatcher.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstring>

// First byte picks the mode; the rest is one burst. Every handler reads its whole record so a
// short copy shows up as an out-of-bounds read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static ReceiveDispatcher* dispatcher = [] {
        auto* d = new ReceiveDispatcher;
        for (int r = 0; r < int(ReceiveRoute::Count); ++r) {
            d->addHandler(ReceiveRoute(r), nullptr, [](const QByteArray& record) {
                volatile unsigned sum = 0;
                for (char c : record)
                    sum = sum + static_cast<unsigned char>(c);
            });
        }
        d->setLogSink([](const QString&) {});
        return d;
    }();
    dispatcher->setRdmMode((data[0] & 1) != 0);
    const std::size_t burstSize = size - 1 > 4096 ? 4096 : size - 1;
    dispatcher->dispatch(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(burstSize)));
    return 0;
}
