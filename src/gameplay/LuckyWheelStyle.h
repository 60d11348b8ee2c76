#pragma once
// The looks of a lucky wheel: the two normal wheels of the progression cycle and the mega wheel.
enum class LuckyWheelStyle { Normal1 = 0, Normal2 = 1, Mega = 2 };
