#pragma once

namespace plat
{
// Asks the C heap to keep what is freed for reuse instead of handing it back to the system: with
// the default policy a frame's large blocks (the graphics driver's among them) are returned at the
// end of each frame and faulted in page by page in the next, which costs more than the frame's own
// work on a software rasteriser. A process then keeps up to 256 MB of freed heap. Does nothing where
// the C library has no such policy.
void KeepFreedHeapMemoryForReuse();
}
