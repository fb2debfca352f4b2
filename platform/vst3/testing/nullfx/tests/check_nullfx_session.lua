-- NullFx in a headless Ardour session, for check_ardour_scan.py.
-- Usage: ardour7-lua -X check_nullfx_session.lua DIR
--
-- Track "T" plays a 997 Hz sine at -12 dB from Ardour's SinGen into NullFx;
-- the session renders it into DIR/through.wav. Every finding is a line
-- "IW <what> ..." on stdout.
io.stdout:setvbuf("line")
local dir = arg[1]

local function say(...)
  local parts = {"IW"}
  for _, v in ipairs({...}) do parts[#parts + 1] = tostring(v) end
  print(table.concat(parts, "\t"))
end

ARDOUR.config():set_hide_dummy_backend(false)
AudioEngine:set_backend("None (Dummy)", "", "")
create_session(dir .. "/session", "s", 48000)
local track = Session:new_audio_track(2, 2, nil, 1, "T", ARDOUR.PresentationInfo.max_order,
                                      ARDOUR.TrackMode.Normal, true):front()
local sine = ARDOUR.LuaAPI.new_plugin(Session, "SinGen", ARDOUR.PluginType.Lua, "")
track:add_processor_by_index(sine, 0, nil, true)
ARDOUR.LuaAPI.set_processor_param(sine, 0, 997)
ARDOUR.LuaAPI.set_processor_param(sine, 1, -12)
local fx = ARDOUR.LuaAPI.new_plugin(Session, "NullFx", ARDOUR.PluginType.VST3, "")
if fx:isnil() then
  say("missing", "NullFx")
  close_session()
  os.exit(1)
end
say("inserted", fx:to_insert():plugin(0):name())
track:add_processor_by_index(fx, 1, nil, true)
local export = Session:simple_export()
export:set_name("through")
export:set_folder(dir)
export:set_range(0, 96000)
local preset = export:set_preset("75969a1c-3133-4694-864b-a1fa50e43348")
say("export", preset and export:run_export())
close_session()
say("done")
