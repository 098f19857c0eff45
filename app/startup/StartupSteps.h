#pragma once
// StartupSteps.h: the steps of the start-up that a user waits for (the
// per-user folders, the windows' controls, the engine's library and its
// start, the reader's nomenclature, the representation table, the systems of
// the conversion library, the windows that live for the whole run), each
// told when it ends to an observer where one is set (the start-up
// benchmark prints the time each takes); without one a step costs a test.
namespace startup {

using StepObserver = void (*)(const char* step);

inline StepObserver& StepObserverSlot()
{
    static StepObserver observer = nullptr;
    return observer;
}

// The step just ended, named as the benchmark prints it.
inline void StepDone(const char* step)
{
    if (const StepObserver observer = StepObserverSlot())
        observer(step);
}

} // namespace startup
