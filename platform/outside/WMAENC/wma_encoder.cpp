// FFmpeg's "wmav2" encoder behind the kit. It takes planar float samples, so each frame's
// interleaved 16-bit PCM is split and scaled here; it gives one packet of block_align bytes per
// frame (a constant bit rate), which becomes one ASF packet.
#include "wma_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <cstring>

namespace wmaenc {

namespace {
// Create checks the settings and Open prepares the codec; then each EncodeFrame converts one PCM
// frame and Drain wraps what the encoder returns into ASF packets, until Finish builds the header.
// The packet count ties these together: it gives timestamps, object numbers and the final
// duration, so it advances only once a packet has been copied to the caller.
constexpr std::uint16_t kWmaVersion2Tag = 0x0161;
// Maps -32768 to -1.0 and 32767 to just under 1.0.
constexpr float kSampleScale = 1.0f / 32768.0f;
}  // namespace

// Returns null for any refused setting. A zero sample rate must not get through, because Drain and
// Finish divide by it.
std::unique_ptr<WmaEncoder> WmaEncoder::Create(const WmaEncSettings& settings) {
    if (settings.bitsPerSample != 16 || (settings.channels != 1 && settings.channels != 2) ||
        settings.sampleRate == 0 || settings.bitRate == 0 || settings.samplesPerFrame == 0)
        return nullptr;
    std::unique_ptr<WmaEncoder> encoder(new WmaEncoder);
    // When this fails, the destructor releases whatever Open had already allocated.
    if (!encoder->Open(settings))
        return nullptr;
    return encoder;
}

bool WmaEncoder::Open(const WmaEncSettings& settings) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
    if (!codec)
        return false;
    m_context = avcodec_alloc_context3(codec);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_context || !m_frame || !m_packet)
        return false;
    m_context->sample_rate = int(settings.sampleRate);
    m_context->bit_rate = settings.bitRate;
    m_context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&m_context->ch_layout, int(settings.channels));
    if (avcodec_open2(m_context, codec, nullptr) < 0)
        return false;
    // The caller's frame must be the encoder's: a kit frame is one encoder frame.
    if (m_context->frame_size != int(settings.samplesPerFrame) || m_context->block_align <= 0)
        return false;
    m_samplesPerFrame = settings.samplesPerFrame;
    m_frame->nb_samples = m_context->frame_size;
    m_frame->format = m_context->sample_fmt;
    // av_frame_get_buffer sizes the planes from the sample count, format and channel layout, so
    // all three must be set first.
    if (av_channel_layout_copy(&m_frame->ch_layout, &m_context->ch_layout) < 0 ||
        av_frame_get_buffer(m_frame, 0) < 0)
        return false;
    m_format.formatTag = kWmaVersion2Tag;
    m_format.channels = std::uint16_t(settings.channels);
    m_format.sampleRate = settings.sampleRate;
    m_format.bytesPerSecond = std::uint32_t(m_context->bit_rate / 8);
    m_format.blockAlign = std::uint16_t(m_context->block_align);
    // The codec fills its extradata while opening, so this copy has to come after avcodec_open2;
    // it ends up in the header's stream properties.
    m_format.codecData.assign(m_context->extradata,
                              m_context->extradata + m_context->extradata_size);
    // Room for one full encoded block plus the packet heads, the same for each packet as the
    // header declares.
    m_packetBytes = std::uint32_t(m_context->block_align) + kAsfPacketOverhead;
    return true;
}

WmaEncoder::~WmaEncoder() {
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    avcodec_free_context(&m_context);
}

int WmaEncoder::EncodeFrame(const std::int16_t* pcm, std::uint8_t* out, std::uint32_t capacity,
                            std::uint32_t* written) {
    *written = 0;
    // The encoder may still hold a reference to the last frame's buffer; this gives the frame its
    // own copy before the samples are overwritten.
    if (av_frame_make_writable(m_frame) < 0)
        return kWmaEncEncoderError;
    int channels = m_format.channels;
    for (int c = 0; c < channels; ++c) {
        // Each channel has its own plane: in stereo, sample 3 of channel 1 comes from pcm[7].
        auto* plane = reinterpret_cast<float*>(m_frame->data[c]);
        for (std::uint32_t i = 0; i < m_samplesPerFrame; ++i)
            plane[i] = pcm[i * channels + c] * kSampleScale;
    }
    m_frame->pts = std::int64_t(m_packets) * m_samplesPerFrame;
    if (avcodec_send_frame(m_context, m_frame) < 0)
        return kWmaEncEncoderError;
    return Drain(out, capacity, written);
}

int WmaEncoder::Drain(std::uint8_t* out, std::uint32_t capacity, std::uint32_t* written) {
    // One frame sent may yield no packet or several, so this reads until the encoder asks for more
    // input.
    for (;;) {
        int received = avcodec_receive_packet(m_context, m_packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            break;
        if (received < 0)
            return kWmaEncEncoderError;
        // Start time of the packet, rounded down: with 10 packets before it at 44100 Hz, 20480
        // samples give 464 ms.
        auto timeMs = std::uint32_t(m_packets * m_samplesPerFrame * 1000 / m_format.sampleRate);
        m_staging.clear();
        // The object number keeps only the low 8 bits of the count, so packet 256 is numbered 0
        // again.
        bool fits =
            AppendAsfPacket(m_staging, m_packetBytes, {m_packet->data, std::size_t(m_packet->size)},
                            std::uint8_t(m_packets), timeMs);
        // The staging buffer has its own copy of the data by now, so the packet can be released
        // before either early return.
        av_packet_unref(m_packet);
        if (!fits)
            return kWmaEncEncoderError;
        // Checked before the copy and the count, so nothing is written past capacity and a refused
        // packet is not in the header's total.
        if (*written + m_staging.size() > capacity)
            return kWmaEncOutputFull;
        std::memcpy(out + *written, m_staging.data(), m_staging.size());
        *written += std::uint32_t(m_staging.size());
        ++m_packets;
    }
    return *written ? kWmaEncOk : kWmaEncNoOutput;
}

// The reference is to a member, so it lasts as long as the encoder and its contents change on the
// next call. It is empty if the codec data does not fit the 512 bytes.
const std::vector<std::uint8_t>& WmaEncoder::Finish() {
    std::uint64_t duration100ns = m_packets * m_samplesPerFrame * 10000000ull / m_format.sampleRate;
    m_header = BuildAsfHeader(m_format, m_packetBytes, m_packets, duration100ns);
    return m_header;
}

}  // namespace wmaenc
