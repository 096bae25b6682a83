/*
 * Finds or makes a file that the store can load from whatever the user opens. ImportAudio goes by
 * content first: a WAV is used as it is or converted, MPEG audio is decoded to a WAV beside it,
 * and the rest counts as bare samples. A decoded file can pass through ImportWav once more to
 * reach the edit format. ImportWithFormat takes telephone audio instead, decoded whole in memory
 * and then written to a temp WAV. Both turn a lack of memory into kOutOfMemory, and `shortage`
 * tells the log which buffer it was.
 */
#include "audio/AudioImport.h"

#include "audio/CodecLibrary.h"
#include "audio/Mp3ToWavConverter.h"
#include "audio/MpegProbe.h"
#include "audio/WavConverter.h"
#include "log/Log.h"
#include "util/Saturate.h"
#include "util/WideText.h"

#include <cerrno>

namespace {

long CreateTempFile(COutputFile& file, const TempNamer& newTempName)
{
    constexpr int kAttempts = 5;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Each attempt asks for a fresh name, so a name already in use costs one of the five
        // tries.
        if (file.Create(newTempName()))
            return kOk;
    }
    LOG_ERROR("CTessaronCtrl::OpenFile | cannot create a temp file, error %lu", GetLastError());
    return kCannotOpen;
}

long ImportWav(CInputFile& source, const ImportOptions& options, ImportedAudio& audio)
{
    // The caller must have checked that there is a layout.
    const riff_wave_layout& layout = *source.Layout();
    // Already in the edit format behind a plain header: nothing is written, and loadPath stays the
    // source itself.
    if (layout.canonical && SameFormat(layout.format, PcmFormat(options.editRate, 16)))
        return kOk;

    const WAVEFORMATEX& format = layout.format;
    // Without a wish to edit, a file of 44,100 Hz keeps that rate; otherwise it is brought to
    // editRate.
    const long rate = options.saveTempFileForEdit ? options.editRate : saturate(format.nSamplesPerSec);
    COutputFile converted;
    // Asked before a temp file is created, so that a format that cannot be converted leaves no
    // trace on the disk.
    long result = CheckConvertible(layout, rate);
    if (result == kOk)
        result = CreateTempFile(converted, options.newTempName);
    if (result == kOk)
        result = ConvertWav(source, rate, converted);

    // Only the path to load changes. fileName goes on naming the file that the user knows.
    if (result == kOk)
        audio.loadPath = converted.Keep();
    else
        LOG_ERROR(
            "CTessaronCtrl::OpenFile | cannot convert %s (format %u, %u channels, %lu Hz, %u bits): %ld",
            audio.loadPath.c_str(), format.wFormatTag, format.nChannels, format.nSamplesPerSec,
            format.wBitsPerSample, result);
    return result;
}

/// Reserves the first free name beside an MP3 file.
bool CreateWavBeside(const std::string& mp3, COutputFile& wav)
{
    for (int number = 0;; ++number) {
        // "song.mp3" gives "song.mp3_0.wav", then "song.mp3_1.wav" and so on.
        const std::string name = mp3 + '_' + std::to_string(number) + ".wav";
        if (wav.Create(name))
            return true;
        // Read at once, because the next system call may overwrite the last error.
        const int reason = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
        // If nothing has this name, then it was not a clash that stopped the creation, and further
        // numbers would fail as well. This is what ends the loop in a folder that cannot be
        // written to.
        if (GetFileAttributesA(name.c_str()) == INVALID_FILE_ATTRIBUTES) {
            LOG_ERROR("CTessaronCtrl::OpenFile: open file %s failed, errno = %d.\n", name.c_str(), reason);
            return false;
        }
        LOG_ERROR("CTessaronCtrl::OpenFile: file %s is exist, Now trying other filename.\n", name.c_str());
    }
}

long ImportMpeg(const std::string& path, const ImportOptions& options, ImportedAudio& audio)
{
    COutputFile wav;
    if (!CreateWavBeside(path, wav))
        return kCannotOpen;
    // The name stays reserved by the empty file, while the converter opens it by path.
    wav.Close();
    if (const long result =
            GetMp3ToWavConverter().ConvertToWav(ansi_to_wide(path).c_str(), ansi_to_wide(wav.Path()).c_str()))
        return result;

    // Reached only after a complete conversion. Both paths now name the decoded WAV, not the MP3.
    audio.loadPath = audio.fileName = wav.Keep();
    if (!options.saveTempFileForEdit)
        return kOk;
    CInputFile decoded(audio.loadPath, _SH_DENYNO);
    // The second pass may move loadPath on to a temp file at the edit rate; fileName stays with
    // the WAV beside the MP3.
    return decoded.Layout() ? ImportWav(decoded, options, audio) : kReadFailed;
}

long Import(CInputFile& source, const std::string& path, const ImportOptions& options, ImportedAudio& audio)
{
    if (source.Layout())
        return ImportWav(source, options, audio);
    // Name and content must both fit. A file called ".mp3" without MPEG audio in it is not sent to
    // the decoder.
    if (IsMpegFileName(path) && may_be_mpeg_audio(source.Stream()))
        return ImportMpeg(path, options, audio);
    // The decoder goes by the name, and as samples this would be noise at full scale.
    if (is_surely_mpeg_audio(source.Stream())) {
        LOG_ERROR("CTessaronCtrl::OpenFile | %s holds MPEG audio but has no MPEG extension", path.c_str());
        return kFailed;
    }
    // The caller learns that the file states no format of its own.
    audio.headerless = true;
    return kOk;
}

/// Whole, because the decoder's state does not outlast a call. `shortage` names the buffer being allocated.
long DecodeTelephoneFile(const std::string& path, long rate, std::vector<std::uint8_t>& pcm,
                         const char*& shortage)
{
    constexpr int kMostGrowth = 6;
    CFile file(path, CFile::Mode::ReadShared);
    if (!file) {
        LOG_ERROR("CTessaronCtrl::PlayWithFormat | open file error:%s", path.c_str());
        return kCannotOpen;
    }
    IPelmoxa* codec = g_pCodecLibrary->Codec();
    if (!codec) {
        LOG_ERROR("CTessaronCtrl::PlayWithFormat | no codec library");
        return kNoCodec;
    }
    const long length = saturate(file.GetLength());
    // Dividing the limit, not multiplying the length, keeps the test from overflowing and the
    // product below within range. Too long a file takes the same way out as a real lack of memory.
    if (length > kMaxDataBytes / kMostGrowth)
        throw std::bad_alloc();
    std::vector<std::uint8_t> codes(length);
    // Fewer bytes than the file's length count as a failure, so a cut-off file is not decoded in
    // part.
    if (file.Read(codes.data(), codes.size()) != codes.size()) {
        LOG_ERROR("CTessaronCtrl::PlayWithFormat | read file error:%s", path.c_str());
        return kReadFailed;
    }
    // Changed between the two allocations, so that the handler in ImportWithFormat names the one
    // that failed.
    shortage = "new_ptr";
    pcm.resize(length * kMostGrowth);

    // Both structures point into the vectors, which must not be resized until the codec is done.
    const PelmoxaAudioData input{codes.data(), length, rate == 6000 ? kPelmoxaAdpcm6000 : kPelmoxaAdpcm8000};
    PelmoxaAudioData output{pcm.data(), length * kMostGrowth,
                            rate == 6000 ? kPelmoxaPcm6000 : kPelmoxaPcm8000};
    if (const int error = codec->PelmoxaConvAudioFormat(&input, &output)) {
        LOG_ERROR("CTessaronCtrl::PlayWithFormat | PelmoxaConvAudioFormat error:%d[0X%x]", error, error);
        // The codec's own number is passed on, so callers can meet results other than the k codes.
        return error;
    }
    // The buffer was sized for the largest growth; what counts is the length that the codec has
    // set.
    pcm.resize(output.length);
    return kOk;
}

} // namespace

ImportedAudio ImportAudio(const std::string& path, const ImportOptions& options)
{
    ImportedAudio audio;
    const char* shortage = "ptr";
    try {
        CInputFile source(path, _SH_DENYNO);
        if (source.Layout() && IsCompanded(source.Layout()->format))
            shortage = "pnPcm";
        // Set before the import, which replaces them if it makes a new file. They name the source
        // even when the result is a failure.
        audio.loadPath = audio.fileName = path;
        audio.result = source ? Import(source, path, options, audio) : kCannotOpen;
    } catch (const std::bad_alloc&) {
        LOG_ERROR("CTessaronCtrl::OpenFile | %s is NULL", shortage);
        audio.result = kOutOfMemory;
    }
    return audio;
}

ImportedAudio ImportWithFormat(const std::string& path, long kind, long rate, long bits, long channels,
                               const TempNamer& newTempName)
{
    ImportedAudio audio;
    // Accepts mono 16-bit output at 6,000 or 8,000 Hz of kind 0, and refuses the rest before any
    // file is touched.
    if (kind != 0 || (rate != 6000 && rate != 8000) || bits != 16 || channels != 1) {
        LOG_ERROR("CTessaronCtrl::PlayWithFormat | param error");
        audio.result = kBadArgument;
        return audio;
    }

    const char* shortage = "ptr";
    try {
        std::vector<std::uint8_t> pcm;
        COutputFile wav;
        audio.result = DecodeTelephoneFile(path, rate, pcm, shortage);
        // Each step runs only if the one before gave kOk, so the first failure is the one
        // returned. The temp file is created after decoding, and a file that cannot be decoded
        // makes none.
        if (audio.result == kOk)
            audio.result = CreateTempFile(wav, newTempName);
        if (audio.result == kOk)
            audio.result = wav.WriteWavHeader(PcmFormat(rate, 16), pcm.size());
        if (audio.result == kOk)
            audio.result = wav.Write(pcm.data(), pcm.size());
        // The paths are filled in only once header and samples are both written.
        if (audio.result == kOk)
            audio.loadPath = audio.fileName = wav.Keep();
    } catch (const std::bad_alloc&) {
        LOG_ERROR("CTessaronCtrl::PlayWithFormat | %s is NULL", shortage);
        audio.result = kOutOfMemory;
    }
    return audio;
}
