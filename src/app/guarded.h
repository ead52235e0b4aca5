#pragma once
// Steps that stand alone: a step that fails is passed over and the next one
// runs. The classic program's procedures went on after a failed statement;
// here a step that throws is the failure.

#include <exception>

template <typename F>
void guarded(F&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}
