/*
 * Supplies the current date and time from a replaceable source that the whole program shares under
 * a mutex.
 */
#include "platform/basic/clock.h"

#include <ctime>
#include <mutex>
#include <utility>

namespace tavora::basic {

namespace {

DateTime systemNow() {
    std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    return DateTime{
        Date::fromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
        TimeOfDay::fromHms(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec)};
}

std::mutex& sourceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<DateTime()>& source() {
    static std::function<DateTime()> current = systemNow;
    return current;
}

}  // namespace

DateTime now() {
    std::function<DateTime()> current;
    {
        std::lock_guard lock(sourceMutex());
        current = source();
    }
    // The copy is called after the lock is released, so a source may itself call now() without a
    // deadlock.
    return current();
}

Date today() {
    return now().date;
}

TimeOfDay timeOfDay() {
    return now().time;
}

ClockOverride::ClockOverride(std::function<DateTime()> replacement) {
    std::lock_guard lock(sourceMutex());
    // Each override keeps the source it displaced, so nested ones must end in reverse order.
    previous_ = std::exchange(source(), std::move(replacement));
}

ClockOverride::ClockOverride(DateTime fixed) : ClockOverride([fixed] { return fixed; }) {}

ClockOverride::~ClockOverride() {
    std::lock_guard lock(sourceMutex());
    source() = std::move(previous_);
}

}  // namespace tavora::basic
