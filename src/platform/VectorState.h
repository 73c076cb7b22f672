#pragma once

// The upper halves of the AVX registers can be left "dirty" by code that
// does not clear them (the GUI's start leaves them so); until they are
// cleared, every SSE instruction pays for a state transition, which made the
// data file's key derivation (SHA in SSE code) run twice as slow. Clearing
// them is one instruction; on processors without AVX it does nothing.
namespace VectorState {
void ClearUpperHalves();
} // namespace VectorState
