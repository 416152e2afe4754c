#pragma once
// Console commands of the offscreen window: pictures, pointer and keys in
// canvas coordinates, and the audio device.
//   screenshot FILE.png  draws the scene and saves it: "ok"
//   click X Y            a tap at canvas point X,Y: "ok PATH" of the control it
//                        used, or "ok none"
//   press X Y            holds the pointer down there: "ok PATH" or "ok none"
//   release X Y          lets go there: "ok PATH" of the control tapped, or "ok none"
//   key NAME             tab, backtab, left, right, up, down, enter, space or
//                        escape: "ok PATH" of the focused control, or "ok none"
//   focus                "ok PATH" of the focused control, or "ok none"
//   audiodevice          "ok paused", "ok playing", or "ok none" without a device
//   close                closes the window as its close button does: the game
//                        saves the records and ends, "ok"
namespace game {

class Console;
class GameSession;
class SdlAudio;
class SdlFrontend;

void addWindowCommands(Console& console, GameSession& session, SdlFrontend& frontend, const SdlAudio& audio);

}  // namespace game
