#pragma once

// Every retry timer of the controller exchanges and the interval at which it resends, one line
// each: X(name, number, retry interval in ms). The numbers are the exchanges' own. An area adds
// its timers here; a number used twice does not compile (the switch below would repeat a case).
#define VANTOR_EXCHANGE_TIMERS(X)        \
    X(ConfigBackupRate, 4, 3000)         \
    X(ConfigBackupPartHeader, 5, 3000)   \
    X(ConfigBackupPacket, 6, 3000)       \
    X(ConfigLoadRate, 7, 3000)           \
    X(ConfigLoadPacket, 8, 3000)         \
    X(ReadGroup, 30, 1000)               \
    X(ReadLamp, 31, 1000)                \
    X(ReadChannelData, 40, 1000)         \
    X(ReadLibraryNames, 45, 2000)        \
    X(ReadSceneModule, 46, 1000)         \
    X(ReadColourFigureNames, 47, 1000)   \
    X(ReadMotionFigureNames, 48, 1000)   \
    X(FileBackupRate, 50, 3000)          \
    X(FileBackupHeader, 51, 200)         \
    X(FileBackupPacket, 52, 200)         \
    X(FileLoadRate, 53, 200)             \
    X(FileLoadPacket, 54, 200)           \
    X(FileLoadAnnouncement, 55, 200)     \
    X(RdmCount, 70, 2000)                \
    X(RdmUid, 71, 2000)                  \
    X(RdmModel, 73, 2000)                \
    X(RdmInformation, 74, 2000)

enum class ExchangeTimer : int {
#define VANTOR_EXCHANGE_TIMER_ID(name, number, retryMs) name = number,
    VANTOR_EXCHANGE_TIMERS(VANTOR_EXCHANGE_TIMER_ID)
#undef VANTOR_EXCHANGE_TIMER_ID
};

constexpr int retryIntervalMs(ExchangeTimer timer)
{
    switch (timer) {
#define VANTOR_EXCHANGE_TIMER_INTERVAL(name, number, retryMs) \
    case ExchangeTimer::name: return retryMs;
        VANTOR_EXCHANGE_TIMERS(VANTOR_EXCHANGE_TIMER_INTERVAL)
#undef VANTOR_EXCHANGE_TIMER_INTERVAL
    }
    return 0;
}
