/*
 * Writes the open file or the recorded buffers as WAV, bare samples or MP3, and joins two WAV
 * files. The work goes through WriteAndReplace, where a callback fills a new file and only its kOk
 * lets that file take the target's place. Sample data passes through AppendTo in chunks, so
 * neither saving nor joining holds all of it at once. Result codes travel up unchanged for the
 * most part, and the outer functions log them and translate a few for their callers.
 */
#include "audio/AudioExport.h"

#include "audio/CodecLibrary.h"
#include "audio/InputFile.h"
#include "audio/Mp3Export.h"
#include "log/Log.h"
#include "log/LogText.h"
#include "util/Boundary.h"

#include <mmreg.h>

namespace {

// Applies to an open file. SaveRecordingAsMp3 passes 0 instead and so takes a recording of any
// length.
constexpr long kFewestMp3Samples = 100;

/// The last four characters, in small letters.
std::string ExtensionOf(const std::string& path)
{
    // The minimum keeps the subtraction from wrapping on short paths: "a.c" is taken whole, while
    // "song.MP3" gives ".mp3".
    std::string extension = path.substr(path.size() - std::min<std::size_t>(path.size(), 4));
    log_to_lower(extension);
    return extension;
}

/// Has `write` fill a file beside `path`, and puts it in its place when that answers kOk.
template <class Write>
long WriteAndReplace(const std::string& path, Write write)
{
    COutputFile file;
    if (!file.CreateBeside(path))
        return kCannotOpen;
    // Any other answer skips the replacement, so `write` must report each failure through its
    // result.
    const long result = write(file);
    return result == kOk ? file.ReplaceTarget() : result;
}

// The closure refers to the file, so it must not be kept longer than the file.
auto AppendTo(COutputFile& file)
{
    return [&file](std::span<const std::uint8_t> chunk) { return file.Write(chunk.data(), chunk.size()); };
}

long WriteSamples(const CStoredAudio& audio, bool withHeader, COutputFile& file)
{
    // The header states the number of bytes in advance, so exactly audio.Bytes() must follow it.
    if (withHeader && file.WriteWavHeader(audio.Format(), audio.Bytes()) != kOk)
        return kShortWrite;
    const auto read = [&](std::span<std::uint8_t> chunk, long offset) {
        return audio.Read(chunk.data(), offset, chunk.size());
    };
    const long result = ForEachChunk(audio.Bytes(), read, AppendTo(file));
    // Closed only after all chunks went through. Buffered bytes may fail to reach the disk as late
    // as this, so the file counts as good only if closing succeeds, and that has to be known
    // before the target is replaced.
    if (result != kOk || file.Close())
        return result;
    LOG_ERROR("CTessaronCtrl::SaveFile() | fclose Error");
    return kShortWrite;
}

long SaveSamples(const CStoredAudio& audio, bool withHeader, const std::string& path)
{
    const long result = result_or(kOutOfMemory, "CTessaronCtrl::SaveFile()", [&] {
        return WriteAndReplace(path,
                               [&](COutputFile& file) { return WriteSamples(audio, withHeader, file); });
    });
    // These lines tell memory and opening apart; a failed read ends up under the write error.
    if (result == kOutOfMemory)
        LOG_ERROR("CTessaronCtrl::SaveFile | pBufferData is NULL");
    else if (result == kCannotOpen)
        LOG_ERROR("CTessaronCtrl::SaveFile() | pSoundFile fopen Error");
    else if (result != kOk)
        LOG_ERROR("CTessaronCtrl::SaveFile() | pSoundFile->Write Error");
    return result;
}

// Logs under the name of the host's method. A null answer is the caller's cue to return kNoCodec.
IPelmoxa* CodecFor(const char* method)
{
    IPelmoxa* codec = g_pCodecLibrary->Codec();
    if (!codec)
        LOG_ERROR("CTessaronCtrl::%s | no codec library", method);
    return codec;
}

/// Audio of fewer than `fewestSamples` at the encoder's rate is refused.
long SaveMp3(CMp3Export& mp3, const CStoredAudio& audio, long fewestSamples, const std::string& path)
{
    return result_or(kOutOfMemory, "CMp3Export", [&] {
        return WriteAndReplace(path, [&](COutputFile& file) {
            // Has to run before SampleCount, which is compared at the encoder's rate and not at
            // the stored one.
            if (const long result = mp3.Prepare(audio); result != kOk)
                return result;
            if (mp3.SampleCount() >= fewestSamples)
                return mp3.Encode(file);
            // Refusing from inside the callback means that the target is not replaced.
            LOG_INFO("CTessaronCtrl::ChangeToMp3: File is too short,Can't change to mp3");
            return kEncodeFailed;
        });
    });
}

long SaveRecordingAsMp3(const CStoredAudio& audio, const std::string& path)
{
    IPelmoxa* codec = CodecFor("SaveFile");
    if (!codec)
        return kNoCodec;
    // Built here and not in SaveMp3, so that it is still there to name the buffer when memory has
    // run out.
    CMp3Export mp3(*codec);
    const long result = SaveMp3(mp3, audio, 0, path);
    if (result == kOutOfMemory)
        LOG_ERROR("CTessaronCtrl::SaveFile | %s is NULL", mp3.LastBufferName());
    return result;
}

/// The format of a WAV file whose data means the same behind a canonical header.
std::optional<WAVEFORMATEX> JoinableFormat(const CInputFile& file)
{
    constexpr WORD kTags[] = {WAVE_FORMAT_PCM, WAVE_FORMAT_IEEE_FLOAT, WAVE_FORMAT_ALAW, WAVE_FORMAT_MULAW};
    if (!file.Layout() || file.Layout()->data_offset == 0)
        return std::nullopt;
    const WAVEFORMATEX& stated = file.Layout()->format;
    // Built anew from rate, bits and channels, with just the tag carried over. Derived fields that
    // a file states wrongly thus cannot make two equal formats seem different or reach the new
    // header.
    WAVEFORMATEX format = PcmFormat(stated.nSamplesPerSec, stated.wBitsPerSample, stated.nChannels);
    format.wFormatTag = stated.wFormatTag;
    // Refuses samples that are not whole bytes, such as 12 bits. A block size of zero must not get
    // through, because Unite divides by it.
    if (std::ranges::count(kTags, format.wFormatTag) == 0 || format.wBitsPerSample % 8 != 0 ||
        format.nBlockAlign == 0)
        return std::nullopt;
    return format;
}

long Unite(const std::string& firstPath, const std::string& secondPath, const std::string& path)
{
    // Others may not write to either file while it is open here, so the sizes counted below still
    // hold when the data is copied.
    CInputFile first(firstPath, _SH_DENYWR), second(secondPath, _SH_DENYWR);
    const auto format = JoinableFormat(first), other = JoinableFormat(second);
    // Also covers a file that could not be opened or is no WAV; nothing has been created yet.
    if (!format || !other || !SameFormat(*format, *other))
        return kFailed;

    // Part of a frame at the end of the first file would put all of the second out of step.
    const auto wholeFrames = [&](const CInputFile& file) {
        // With frames of 4 bytes, 10 bytes of data count as 8.
        return file.Layout()->data_bytes / format->nBlockAlign * format->nBlockAlign;
    };
    const std::int64_t bytes = wholeFrames(first) + wholeFrames(second);
    // A WAV header holds its sizes in 32 bits. The sum is made in 64 bits, so that it cannot wrap
    // before this test.
    if (!std::in_range<std::uint32_t>(bytes + sizeof(WavHeader)))
        return kFailed;

    const long result = WriteAndReplace(path, [&](COutputFile& file) {
        long written = file.WriteWavHeader(*format, bytes);
        // The first failure skips whatever is left and becomes the result.
        for (CInputFile* input : {&first, &second}) {
            if (written == kOk)
                written = input->ReadData(wholeFrames(*input), AppendTo(file));
        }
        return written;
    });
    // An output that cannot be created is plain kFailed to the callers of this function.
    return result == kCannotOpen ? kFailed : result;
}

} // namespace

long ExportAudio(const ExportSource& source, const std::string& path)
{
    const CStoredAudio audio(source.store, source.fileLoaded);
    // A recording without samples is logged and creates no file, yet it is no error. An open file
    // goes on even when it is empty.
    if (!source.fileLoaded && audio.Bytes() == 0) {
        LOG_ERROR("CTessaronCtrl::SaveFile() | GetBufferDataLength == 0");
        return kOk;
    }

    const std::string extension = ExtensionOf(path);
    if (extension == ".mp3")
        return source.fileLoaded ? ExportMp3(source, path) : SaveRecordingAsMp3(audio, path);
    // An open file gets a header even under a name like "a.pcm"; a recording under that name does
    // not.
    const bool wav = source.fileLoaded || extension == ".wav" || extension == ".tmp";
    if (wav || extension == ".pcm")
        return SaveSamples(audio, wav, path);
    LOG_ERROR("CTessaronCtrl::SaveFile: file format not support.\n");
    return kUnsupportedFileType;
}

long ExportMp3(const ExportSource& source, const std::string& path)
{
    if (!source.fileLoaded) {
        LOG_INFO("CTessaronCtrl::ChangeToMp3: no open file to change.\n");
        return kOk;
    }
    IPelmoxa* codec = CodecFor("ChangeToMp3");
    if (!codec)
        return kNoCodec;

    const DWORD began = GetTickCount();
    CMp3Export mp3(*codec);
    const long result = SaveMp3(mp3, CStoredAudio(source.store, true), kFewestMp3Samples, path);
    if (result == kOk) {
        LOG_INFO("CTessaronCtrl::ChangeToMp3: pbMp3:%d", log_address(mp3.Mp3Buffer()));
        // The unsigned difference stays right when the tick count wraps to zero in between.
        LOG_INFO("CTessaronCtrl::ChangeToMp3: The Duration of ChangeToMp3 is %lu\n", GetTickCount() - began);
        LOG_INFO("CTessaronCtrl::ChangeToMp3: Change to Mp3 %s successfully!", path.c_str());
    } else if (result == kCannotOpen) {
        LOG_INFO("CTessaronCtrl::ChangeToMp3: open file %s,%s failed.\n", source.fileName.c_str(),
                 path.c_str());
    } else if (result == kOutOfMemory) {
        LOG_INFO("CTessaronCtrl::ChangeToMp3: allocate memory faile.\n");
        // Also what ExportAudio answers for an open file saved as ".mp3", since it comes through
        // here; a recording keeps kOutOfMemory.
        return kEncodeFailed;
    }
    return result;
}

long UniteWaveFiles(const std::string& first, const std::string& second, const std::string& path)
{
    const long result =
        result_or(kOutOfMemory, "CTessaronCtrl::UniteWaveFile()", [&] { return Unite(first, second, path); });
    if (result != kOk)
        LOG_ERROR("CTessaronCtrl::UniteWaveFile | cannot join %s and %s into %s: %ld", first.c_str(),
                  second.c_str(), path.c_str(), result);
    return result;
}
