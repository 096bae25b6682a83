// What the devices need from the control.
#pragma once

class IDeviceHost {
public:
    /// The length of one mono block. Asked only at a start, on the thread that starts the device.
    virtual long GetBufferLenInBytes() const = 0;
    /// Takes the level of a block that has been played. Called on the players' threads.
    virtual void SetPlayedLevel(float level) = 0;

protected:
    ~IDeviceHost() = default;
};
