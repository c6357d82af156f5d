#pragma once
// MathOperationType: what a bumper or number piece does to a ball's number.
enum class MathOperationType { None = 0, Addition = 1, Multiplication = 2 };
