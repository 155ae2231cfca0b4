/*
 * Fills the record that an entry is reported with, and does so lazily. fields() converts the
 * pending find entry on first use, then caches the result and drops the entry. File times become
 * TDateTime: a day count from dayZero, with the time of day as the fraction. encodeDateTime and
 * toDateTime convert between that form and calendar values.
 */
#include "search_file_data.h"

#include <cmath>

namespace {

constexpr qint64 kSecondsPerDay = 86400;

// Both conversions measure from this Julian day, so they stay inverse to each other.
qint64 dayZero()
{
    return QDate(1899, 12, 30).toJulianDay();
}

// A missing time, or one that localDosDateTime cannot turn into local time, clears the flag and
// leaves value as it was.
void setTime(const std::optional<Platform::FileTime>& time, bool& has, TDateTime& value)
{
    const auto local = time ? Platform::localDosDateTime(*time) : std::nullopt;
    has = local.has_value();
    if (has)
        value = TSearchFileData::encodeDateTime(*local);
}

} // namespace

TSearchFileData::TSearchFileData(const Platform::FindEntry& entry) : m_fields(fieldsOf(entry)) {}

TSearchFileData& TSearchFileData::operator=(const TSearchFileData& other)
{
    if (this != &other) {
        // Reading other.fields() settles the other record first, so the copy holds plain fields
        // and no link to any find.
        m_fields = other.fields();
        m_find = nullptr;
    }
    return *this;
}

const TSearchFileData::Fields& TSearchFileData::fields() const
{
    // Only the first read converts the entry; clearing the pointer makes later reads return the
    // cached fields.
    if (m_find) {
        m_fields = fieldsOf(m_find->entry());
        m_find = nullptr;
    }
    return m_fields;
}

TSearchFileData::Fields TSearchFileData::fieldsOf(const Platform::FindEntry& entry)
{
    using namespace Platform::FileAttribute;
    Fields fields;
    fields.fileName = entry.name;
    // An entry without a short name reports its long name in both fields.
    fields.shortName = entry.shortName.isEmpty() ? entry.name : entry.shortName;
    fields.size = entry.size;
    setTime(entry.creationTime, fields.hasCreationTime, fields.creationTime);
    setTime(entry.lastWriteTime, fields.hasLastWriteTime, fields.lastWriteTime);
    setTime(entry.lastAccessTime, fields.hasLastAccessTime, fields.lastAccessTime);
    fields.isDirectory = entry.attributes & Directory;
    fields.isReadOnly = entry.attributes & ReadOnly;
    fields.isHidden = entry.attributes & Hidden;
    fields.isSystem = entry.attributes & System;
    fields.isArchive = entry.attributes & Archive;
    fields.isSymLink = entry.attributes & SymbolicLink;
    return fields;
}

TDateTime TSearchFileData::encodeDateTime(const Platform::DosDateTime& time)
{
    const qint64 days = QDate(time.year, time.month, time.day).toJulianDay() - dayZero();
    const int seconds = time.hour * 3600 + time.minute * 60 + time.second;
    // Example: two days after day zero at 06:00 gives 2 + 21600 / 86400 = 2.25.
    return double(days) + double(seconds) / kSecondsPerDay;
}

QDateTime TSearchFileData::toDateTime(TDateTime time)
{
    // floor, not truncation: -0.25 gives day -1 and fraction 0.75, which is 18:00 on the day
    // before day zero.
    qint64 days = qint64(std::floor(time));
    qint64 seconds = qRound64((time - double(days)) * kSecondsPerDay);
    // Rounding can reach a whole day: a fraction of 0.999999 gives 86400 seconds. That rolls over
    // into the next day, so the QTime stays in range.
    if (seconds >= kSecondsPerDay) {
        ++days;
        seconds -= kSecondsPerDay;
    }
    return QDateTime(QDate::fromJulianDay(dayZero() + days), QTime::fromMSecsSinceStartOfDay(int(seconds * 1000)));
}
