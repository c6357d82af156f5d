/*
 * Defines the shared services pointer, which stays null until something binds it.
 */
#include "playfield/sockets/SlotServices.h"

SlotServices* SlotServices::Instance = nullptr;
