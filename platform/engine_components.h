#pragma once
// Registers the engine's component types with the scene loader. The loader calls it before it
// reads a scene; calling it again does nothing.
namespace pf {
void registerEngineComponents();
}
