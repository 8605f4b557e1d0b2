/*
 * Numbers the menu tabs from 0 up, with None last at 5.
 */
#pragma once
enum class MenuTabRoute { Shop = 0, Equipment = 1, Tournament = 2, MiniGames = 3, Home = 4, None = 5 };
