// Runs the MP3 front end in a scratch folder and keeps what it sends to its callback.
#pragma once

#include "audio/mp3dec/FrontEnd.h"
#include "support/Shell.h"
#include "support/Signals.h"
#include "util/Text.h"
#include "util/WideText.h"

#include <gtest/gtest.h>

// Collect fills this through the user pointer while lame_main runs; result is set once it returns.
struct Outcome {
    int result = 0;
    std::vector<int> messages; // all but the samples
    LameFormatBlock format{};
    Samples samples;
};

inline std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    sp::split_str(line, words, " ");
    return words;
}

// Tells samples from messages by n alone: 2, the size of a short, means that data points to one
// sample, and other numbers are messages. The format number passes both tests, so its block is
// copied and the number is recorded too.
inline int Collect(void* data, int n, void* user)
{
    auto& outcome = *static_cast<Outcome*>(user);
    if (n == kDecodeFormat)
        outcome.format = *static_cast<LameFormatBlock*>(data);
    if (n == sizeof(short))
        outcome.samples.push_back(*static_cast<short*>(data));
    else
        outcome.messages.push_back(n);
    return 0;
}

inline Outcome RunFrontEnd(const std::string& line, int stop = 0)
{
    std::vector<std::wstring> arguments;
    for (const std::string& word : Words("mp3dec.exe " + line))
        arguments.push_back(ansi_to_wide(word));
    std::vector<const wchar_t*> argv;
    // These pointers lead into the strings above, so they are taken after that vector has stopped
    // growing. A later push_back could move the characters of short strings.
    for (const std::wstring& argument : arguments)
        argv.push_back(argument.c_str());

    Outcome outcome;
    // A stop value other than 0 is in force before the run begins, so where the run ends does not
    // depend on timing.
    const std::atomic<int> flag = stop;
    outcome.result = lame_main(argv.size(), argv.data(), Collect, &outcome, 0, &flag);
    return outcome;
}

inline Bytes Concat(std::initializer_list<Bytes> pieces)
{
    Bytes joined;
    for (const Bytes& piece : pieces)
        joined.insert(joined.end(), piece.begin(), piece.end());
    return joined;
}

inline Bytes TextBytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

/// The current folder holds "source.wav": half a second of 44.1 kHz stereo.
class FrontEndFixture : public testing::Test {
protected:
    void SetUp() override
    {
        SetCurrentDirectoryA(folder.Path().c_str());
        WriteWav("source.wav", Interleave(left, right), 44100, 2);
    }
    // Leaves the folder while its member still exists, since Windows does not remove a directory
    // that is a process's current one.
    void TearDown() override { SetCurrentDirectoryA(BinFolder().c_str()); }

    Bytes Ffmpeg(const std::string& options, const std::string& name = "made.mp3")
    {
        EXPECT_TRUE(Shell(folder, "ffmpeg -v error -y -i source.wav " + options + " " + name));
        return ReadBytes(name);
    }

    /// The left channel as an independent decoder finds it.
    Samples Mpg123(const std::string& name)
    {
        EXPECT_TRUE(Shell(folder, "mpg123 -q -0 -s " + name + " >reference.raw"));
        return ToSamples(ReadBytes("reference.raw"));
    }

    // The input stays in the folder under its name, so a test can run the front end on it again.
    static Outcome Decode(const Bytes& file, const std::string& options = "",
                          const std::string& name = "in.mp3")
    {
        WriteBytes(name, file);
        return RunFrontEnd("--decode " + options + " " + name + " out.pcm");
    }

    TempFolder folder;
    const Samples left = Sine(22050, 437, 44100);
    // Another tone than the left one, so that a mixed or swapped channel shows up in a comparison.
    const Samples right = Sine(22050, 1009, 44100, 6000);
};
