#pragma once

#include <QLatin1String>
#include <QString>

#include <cstddef>
#include <iterator>

// What the two track bars stand for. The presets set the bars from these tables and the
// command lines read the bars back through them, so both always agree.

struct PictureSize
{
    const char* size; // as the preset's size field and the encoder's "-s" write it
    const char* aspect;
};

// TrackBar2's positions. 720x480 is the wide-screen DVD picture, hence 16:9.
inline constexpr PictureSize kPictureSizes[] = {{"640x480", "4:3"},  {"960x720", "4:3"},   {"1440x1080", "4:3"},
                                                {"720x480", "16:9"}, {"1280x720", "16:9"}, {"1920x1080", "16:9"}};

// TrackBar1's positions, top first, in hertz.
inline constexpr int kSampleRates[] = {48000, 44100, 24000};

// The entry at a bar's position; a position out of range takes the nearest end.
template <typename T, std::size_t N> constexpr const T& entryAt(const T (&table)[N], int position)
{
    return table[position < 0 ? 0 : (std::size_t(position) >= N ? N - 1 : std::size_t(position))];
}

// The bar position of a preset's size field ("960x720") or sample rate (44100), or -1.
inline int pictureSizePosition(const QString& size)
{
    for (std::size_t position = 0; position < std::size(kPictureSizes); ++position) {
        if (size == QLatin1String(kPictureSizes[position].size))
            return int(position);
    }
    return -1;
}

inline int sampleRatePosition(int hertz)
{
    for (std::size_t position = 0; position < std::size(kSampleRates); ++position) {
        if (kSampleRates[position] == hertz)
            return int(position);
    }
    return -1;
}
