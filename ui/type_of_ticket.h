#pragma once
// The kind of a battle-pass ticket: which claim record a claimed ticket goes into.
enum class TypeOfTicket { Undefine = 0, Vip = 1, Free = 2 };
