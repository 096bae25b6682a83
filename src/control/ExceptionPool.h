// Makes sure that throwing for want of memory never itself needs memory.
#pragma once

/// When malloc() refuses an exception object, the runtime takes it from a pool of its own, which it reserves
/// at load; but the lock of that pool is made the first time it is used, and that would need memory just when
/// there is none. So, at load, one throw is made to draw on the pool. False when even that failed.
bool ReadyExceptionPool() noexcept;
