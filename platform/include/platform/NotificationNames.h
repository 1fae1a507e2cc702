#pragma once
// The names of the program's process-wide notifications.

namespace plat {

inline constexpr char kNotificationFBSessionOpened[] = "com.velmorcade.puzzles:FB_SessionOpenedNotification";
inline constexpr char kNotificationFBSessionClosed[] = "com.velmorcade.puzzles:FB_SessionClosedNotification";
inline constexpr char kNotificationFBSessionFailed[] = "com.velmorcade.puzzles:FB_SessionFailedNotification";
inline constexpr char kNotificationFBMyInfoProcessed[] = "com.velmorcade.puzzles:FB_MyInfoProcessedNotification";
inline constexpr char kNotificationFBMyInfoFailed[] = "com.velmorcade.puzzles:FB_MyInfoFailedNotification";
inline constexpr char kNotificationDBDataProcessed[] = "com.velmorcade.puzzles:DB_DataProcessedNotification";
inline constexpr char kNotificationDBDataProcessFailed[] = "com.velmorcade.puzzles:DB_DataProcessFailedNotification";
inline constexpr char kNotificationMapScrolled[] = "com.velmorcade.puzzles:MAP_ScrolledNotification";
inline constexpr char kNotificationMapStatusUpdated[] = "com.velmorcade.puzzles:MAP_StatusUpdatedNotification";
inline constexpr char kNotificationAppBecomeActive[] = "com.velmorcade.puzzles:APP_BecomeActiveNotification";
inline constexpr char kNotificationColorBlindToggleSwitched[] =
    "com.velmorcade.puzzles:ColorBlind_ToggleSwitchedNotification";
inline constexpr char kNotificationPlayerLivesCountDownUpdated[] =
    "com.velmorcade.puzzles:PLAYER_LivesCountDownUpdatedNotification";
inline constexpr char kNotificationQuestNextQuestTimerUpdated[] =
    "com.velmorcade.puzzles:QUEST_nextQuestTimerUpdatedNotification";

// User-info key of the quest countdown notification: the countdown text.
inline constexpr char kNotificationKeyTimeStamp[] = "timeStamp";
// User-info key of the failure notifications of the social network and the score upload: the text
// to show the player.
inline constexpr char kNotificationKeyMessage[] = "message";

} // namespace plat
