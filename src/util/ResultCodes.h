// The result codes that methods answer the host with. Hosts compile against these numbers.
#pragma once

inline constexpr long kOk = 0;              // done, or nothing to do
inline constexpr long kFailed = -1;         // a file or device that cannot be used
inline constexpr long kNoData = 1;          // nothing open, or no such block
inline constexpr long kStalePeakFile = 1;   // the peak file belongs to an older version of the audio
inline constexpr long kEncodeFailed = 1;    // ChangeToMp3 could not encode
inline constexpr long kNotMono = 3;         // the store was given more than one channel
inline constexpr long kBadArgument = 6;     // an unsupported name or a bad value
inline constexpr long kBadSize = 7;         // a size that is not positive
inline constexpr long kBufferLenFixed = 12; // the block length can no longer be changed
inline constexpr long kNoCodec = 126;       // the codec library is missing

inline constexpr long kNoFileForTag = -2147483647 - 1; // a tag needs an open file

inline constexpr long kOutOfMemory = 0x201;
inline constexpr long kNullPointer = 0x205; // also a host array that cannot be accessed
inline constexpr long kBufferTooSmall = 0x209;

inline constexpr long kCannotOpen = 0x301;
inline constexpr long kReadFailed = 0x302;
inline constexpr long kShortWrite = 0x303;
inline constexpr long kCopyFailed = 0x307;

inline constexpr long kOutOfRange = 0x401;

inline constexpr long kTooManyChannels = 0x501;
inline constexpr long kUnsupportedFileType = 0x502;
