#include "tools/media/sound_renderer.h"

#include <algorithm>
#include <cmath>

namespace Sound {

namespace {
constexpr std::int64_t CacheFrames = 8192;
}

Renderer::Renderer(Source &source, int outputRate)
    : m_source(source), m_format(source.format()), m_outputRate(std::max(outputRate, 1)),
      m_frequency(std::max(m_format.sampleRate, 1))
{
}

double Renderer::gain(int hundredthsDb)
{
    return std::pow(10.0, hundredthsDb / 2000.0);
}

std::int64_t Renderer::positionBytes() const
{
    const auto frame = std::min(std::int64_t(m_position), m_format.frames);
    return frame * m_format.blockAlign();
}

void Renderer::setPositionBytes(std::int64_t bytes)
{
    const std::int64_t frame = bytes / std::max(m_format.blockAlign(), 1);
    m_position = double(std::clamp<std::int64_t>(frame, 0, m_format.frames));
}

bool Renderer::sourceFrame(std::int64_t index, float &left, float &right)
{
    if (index < 0 || index >= m_format.frames)
        return false;
    if (index < m_cacheStart || index >= m_cacheStart + m_cacheFrames) {
        m_cache.resize(std::size_t(CacheFrames * m_format.channels));
        m_cacheStart = index;
        m_cacheFrames = m_source.read(index, m_cache.data(), CacheFrames);
        if (m_cacheFrames <= 0)
            return false;
    }
    const float *p = m_cache.data() + (index - m_cacheStart) * m_format.channels;
    left = p[0];
    right = m_format.channels > 1 ? p[1] : p[0];
    return true;
}

std::int64_t Renderer::render(std::int16_t *out, std::int64_t frames)
{
    const double step = double(m_frequency) / m_outputRate;
    const double volume = gain(std::min(m_volume, 0));
    const double leftGain = volume * (m_pan > 0 ? gain(-m_pan) : 1.0);
    const double rightGain = volume * (m_pan < 0 ? gain(m_pan) : 1.0);
    const auto total = double(m_format.frames);
    std::int64_t done = 0;
    while (done < frames) {
        if (m_position >= total) {
            if (!m_looping || m_format.frames == 0)
                break;
            m_position = std::fmod(m_position, total);
        }
        const auto index = std::int64_t(m_position);
        const double t = m_position - double(index);
        float l0 = 0, r0 = 0, l1 = 0, r1 = 0;
        if (!sourceFrame(index, l0, r0)) {
            m_position = total; // the file ended early
            continue;
        }
        // The next frame for interpolation: the loop's start when looping.
        std::int64_t nextIndex = index + 1;
        if (nextIndex >= m_format.frames && m_looping)
            nextIndex = 0;
        if (t == 0.0 || !sourceFrame(nextIndex, l1, r1)) {
            l1 = l0;
            r1 = r0;
        }
        const double l = (l0 + (l1 - l0) * t) * leftGain;
        const double r = (r0 + (r1 - r0) * t) * rightGain;
        out[2 * done] = std::int16_t(std::lround(std::clamp(l, -1.0, 1.0) * 32767.0));
        out[2 * done + 1] = std::int16_t(std::lround(std::clamp(r, -1.0, 1.0) * 32767.0));
        ++done;
        m_position += step;
        if (m_looping && m_position >= total)
            m_position = std::fmod(m_position, total);
    }
    return done;
}

} // namespace Sound
