// The playfield drawn at every level start, and the numbers of the status rows.
#include <string>

#include "game/game.h"

namespace vextron {
namespace {

struct Line {
  int x1, y1, x2, y2, colour;
};

// The frame, each line from its first point to its second.
constexpr Line kFrame[] = {
    {319, 0, 319, 199, 2}, {318, 0, 318, 199, 2},  {319, 199, 292, 199, 2},
    {0, 199, 0, 0, 2},     {2, 0, 2, 199, 2},      {292, 190, 3, 190, 2},
    {3, 9, 318, 9, 2},     {292, 10, 292, 199, 2}, {292, 177, 3, 177, 3},
};

// The status row's separators, around the player's name.
constexpr Line kSeparators[] = {
    {75, 199, 75, 191, 3},
    {187, 199, 187, 191, 3},
    {77, 199, 77, 191, 3},
    {189, 199, 189, 191, 3},
};

struct Macro {
  int x, y, colour;
  const char* text;
};

// The side panel's words, drawn downward from their first point: "VEX" as
// capitals 8 high and 5 wide with one free column between them, then RAY and HEAT.
constexpr Macro kPanelWords[] = {
    {298, 169, 3, "C3D5F2E2U5BR2R4BL4D7R4BH4R3BE3D1F4D2BU7D1G4D2"},
    {298, 186, 3, "C3U7R2F1D1G1L1D1F3BR2U5E2F2D1L4R4D4BR4U5H2F2E2"},
    {296, 189, 3, "C3D7U4R3U3D7BR5L3U4R2L2U3R3BD7BR2U5E2F2D1L4R4D4BR4U7L2R4"},
};

// The thermometer's scale letters (C, M, H, B from the bulb up) and ticks.
constexpr Macro kScale[] = {
    {311, 146, 3, "C3E1R1F1BL3D5F1R1E1"},
    {311, 112, 1, "C1U7F2D1U1E2D7"},
    {311, 65, 2, "C2D7U4R3U3D7"},
    {311, 32, 3, "C3U7R2F1D1G1L1D1R1F1D1G1L2"},
    {306, 29, 3, "C3R2"},
    {306, 69, 3, "C3R2"},
    {306, 109, 3, "C3R2"},
    {306, 149, 3, "C3R2"},
};

constexpr int kBulbX = 301, kBulbY = 156, kBulbRadius = 8;
constexpr double kBulbAspect = 1.4;

}  // namespace

void Game::DrawPlayfield() {
  Screen& screen = rt_.screen();
  Graphics& graphics = rt_.graphics();

  screen.LocateText(25, 2);
  screen.PrintText({"Level", s_.level}, PrintEnd::Stay);
  screen.LocateText(25, 13);
  // Row 25 must never end in a line end: that would scroll the playfield.
  const std::string nameShown = s_.playerName.substr(0, 9);
  screen.PrintText({std::string_view(nameShown)}, PrintEnd::Stay);
  screen.LocateText(25, 26);
  screen.PrintText({"Energy", s_.energy}, PrintEnd::Stay);

  for (const Line& line : kFrame)
    graphics.DrawLine(line.x1, line.y1, line.x2, line.y2, line.colour);

  for (const Macro& word : kPanelWords) {
    graphics.PlotPoint(word.x, word.y, word.colour);
    graphics.RunDrawMacro(word.text);
  }
  for (const Macro& mark : kScale) {
    graphics.PlotPoint(mark.x, mark.y, mark.colour);
    graphics.RunDrawMacro(mark.text);
  }

  // The bulb, filled, with the top of its outline opened into the tube.
  graphics.DrawCircle(kBulbX, kBulbY, kBulbRadius, 3, 0.0, 6.28, kBulbAspect);
  graphics.PaintArea(kBulbX, kBulbY, 2, 3);
  graphics.DrawCircle(kBulbX, kBulbY, kBulbRadius, 0, 1.5, 1.8, kBulbAspect);
  graphics.PlotPoint(298, 154, 3);
  graphics.RunDrawMacro("C2U130R1D125R4U125R1D130");

  for (const Line& line : kSeparators) {
    graphics.DrawLine(line.x1, line.y1, line.x2, line.y2, line.colour);
  }

  graphics.PutSprite(240, 179, s_.sprites[kShipSprite], SpriteAction::Xor);
}

void Game::DrawSecondReserveShip() {
  rt_.graphics().PutSprite(260, 179, s_.sprites[kShipSprite], SpriteAction::Xor);
}

void Game::PrintScoreAndTitle() {
  Screen& screen = rt_.screen();
  screen.LocateText(1, 18);
  screen.PrintText({"Score", s_.score});
  screen.LocateText(1, 2);
  screen.PrintText({"VEXTRON"});
}

void Game::PrintHighScore() {
  Screen& screen = rt_.screen();
  screen.LocateText(1, 30);
  screen.PrintText({"High", s_.highScore});
}

void Game::PrintScore() {
  Screen& screen = rt_.screen();
  screen.LocateText(1, 23);
  screen.PrintText({s_.score});
}

void Game::PrintEnergy() {
  Screen& screen = rt_.screen();
  screen.LocateText(25, 32);
  screen.PrintText({s_.energy}, PrintEnd::Stay);
}

}  // namespace vextron
