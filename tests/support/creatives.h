#pragma once
// Ad server creatives made at test time with ffmpeg: a video whose halves
// swap colours at one second, with a tone, and still images.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace game::testing {

// Runs ffmpeg with `arguments` writing `file`; false when it failed.
inline bool makeWithFfmpeg(const std::filesystem::path& file, const std::string& arguments) {
  std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments + " '" + file.string() + "'";
  return std::system(command.c_str()) == 0 && std::filesystem::exists(file);
}

// 320x240 at 30 frames a second, two seconds: left red and right blue for
// the first second, the other way round for the next; a 440 Hz tone.
// `more` adds output options ("-movflags +faststart" for one read in order).
inline bool makeSplitVideo(const std::filesystem::path& file, const std::string& more = {}) {
  return makeWithFfmpeg(file,
                        "-filter_complex \""
                        "color=red:s=160x240:r=30:d=1[l1];color=blue:s=160x240:r=30:d=1[r1];"
                        "color=blue:s=160x240:r=30:d=1[l2];color=red:s=160x240:r=30:d=1[r2];"
                        "[l1][r1]hstack[a];[l2][r2]hstack[b];[a][b]concat=n=2:v=1:a=0[v];"
                        "sine=frequency=440:d=2[s]\" -map [v] -map [s] -c:v libx264 -pix_fmt yuv420p -c:a aac " +
                            more);
}

// A still picture of `width` x `height`: left half green, right half magenta.
inline bool makeSplitImage(const std::filesystem::path& file, int width, int height) {
  const std::string half = std::to_string(width / 2) + "x" + std::to_string(height);
  return makeWithFfmpeg(file, "-filter_complex \"color=lime:s=" + half + "[l];color=magenta:s=" + half +
                                  "[r];[l][r]hstack\" -frames:v 1");
}

inline std::string fileUri(const std::filesystem::path& file) { return "file://" + file.string(); }

}  // namespace game::testing
