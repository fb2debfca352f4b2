// What the cabinet views and pickers share for edits: the plug-in editor
// behind an app, and the status message of a refused edit.
#pragma once

class QvApp;
class QvVarnholtPluginEditor;

// The product app's editor, or null.
QvVarnholtPluginEditor* K47EditorOf(QvApp* app);
// Event 26 {"text"} on the app's queue.
void K47PostEditFailure(QvApp* app, const char* text);
