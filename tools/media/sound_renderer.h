#pragma once

#include "tools/media/sound_file.h"

#include <cstdint>
#include <vector>

namespace Sound {

// Renders a sound for the output device: 16-bit stereo at the device's rate,
// with the player's pan, volume and playback frequency applied here rather
// than by the device. Pan and volume are in hundredths of a decibel: volume
// 0 is full level, pan below 0 lowers the right channel and above 0 the left.
class Renderer
{
public:
    Renderer(Source &source, int outputRate);

    void setPan(int hundredthsDb) { m_pan = hundredthsDb; }
    void setVolume(int hundredthsDb) { m_volume = hundredthsDb; }
    // The rate the source's samples are played at; its own rate plays it as recorded.
    void setFrequency(int hz) { m_frequency = hz > 0 ? hz : 1; }
    void setLooping(bool on) { m_looping = on; }
    int pan() const { return m_pan; }
    int volume() const { return m_volume; }
    int frequency() const { return m_frequency; }
    bool looping() const { return m_looping; }

    // Position in bytes of the source, as the file stores them.
    std::int64_t positionBytes() const;
    void setPositionBytes(std::int64_t bytes);
    std::int64_t lengthBytes() const { return m_format.lengthBytes(); }
    const Format &format() const { return m_format; }
    bool atEnd() const { return !m_looping && m_position >= double(m_format.frames); }

    // Fills up to frames stereo frames; fewer only at the end of a sound that
    // does not loop.
    std::int64_t render(std::int16_t *out, std::int64_t frames);

    // Linear gain of a level in hundredths of a decibel.
    static double gain(int hundredthsDb);

private:
    bool sourceFrame(std::int64_t index, float &left, float &right);

    Source &m_source;
    Format m_format;
    int m_outputRate;
    int m_pan = 0;
    int m_volume = 0;
    int m_frequency;
    bool m_looping = false;
    double m_position = 0; // in source frames
    std::vector<float> m_cache;
    std::int64_t m_cacheStart = 0;
    std::int64_t m_cacheFrames = 0;
};

} // namespace Sound
