#pragma once
// The save file "game-save.json": the player state as one indented JSON object, every saved
// member under its own name in declaration order, enumerations as numbers, date-times as ISO 8601
// text that keeps its kind, the two dictionaries keyed by enumeration names, and non-finite doubles
// as "Infinity", "-Infinity" and "NaN".
//
// Reading is forgiving per member: a member absent from the file keeps the new state's value, an
// unknown member is ignored, and a member of the wrong type keeps the new state's value with a
// log line. Only text that is not a JSON object makes the whole file unreadable. Floats that are
// not finite or beyond float range are repaired to zero at load; the writer never throws.
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class GameState;

class SaveFileFormat {
 public:
  static std::string Write(const GameState& state);
  // The same text into `out` (cleared first), whose room is kept: a caller saving again and
  // again reuses one buffer instead of growing a new one each time.
  static void Write(const GameState& state, std::string& out);

  // What a caller saving again and again keeps between saves: the last text written, where each
  // of the state's lists sits in it, and a copy of the list it was written from. A list equal to
  // its copy to the bit (lists of claimed tickets, purchase records and items seldom change
  // between two saves) has the same text, which is copied from the last one instead of being laid
  // out again. The text is written into the room of the one before it, so nothing is copied to
  // keep it.
  struct WrittenLists {
    struct Entry {
      std::any list;
      std::size_t at = 0, size = 0;  // its text in `text`
    };
    std::vector<Entry> byMember;  // by the member's position in the file
    std::string text;             // the last text written
    std::string before;           // the one before it: its room serves the next
  };
  // The state's text, kept in `lists` until the next write with them.
  static const std::string& Write(const GameState& state, WrittenLists& lists);
  static nlohmann::ordered_json ToJson(const GameState& state);

  // A state built over a new state's values; nullptr when the text is not a JSON object or nests
  // too deep (with the reason in `error`). `invalid` gets what Validate says of the document,
  // `fallbacks` the places (JSON pointers, "/Users/0/Gem") whose value could not be read and kept
  // the new state's.
  static std::unique_ptr<GameState> Read(std::string_view text, std::string* error = nullptr,
                                         std::string* invalid = nullptr, std::vector<std::string>* fallbacks = nullptr);
  // The state of `text` with each of those places taken from the `backup` file's text where it
  // holds them (list entries matched by their "ID" or "Name"); `taken` gets the places taken.
  // nullptr when either text is not a JSON object.
  static std::unique_ptr<GameState> Mend(std::string_view text, std::string_view backup,
                                         const std::vector<std::string>& fallbacks, std::vector<std::string>& taken);
  // Empty when the members a game cannot do without are present with their types; else why not.
  static std::string Validate(const nlohmann::ordered_json& json);
  static void FromJson(const nlohmann::ordered_json& json, GameState& state);

 private:
  // What a state read from a file settles once all its members are in.
  static void Loaded(GameState& state);
};
