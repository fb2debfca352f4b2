-- The Ironwake modules in a headless Ardour session, for
-- check_ardour_modules.py. Usage: ardour7-lua -X check_modules.lua DIR
--
-- Track "T" plays a 997 Hz sine at -12 dB from Ardour's SinGen into Vorn;
-- the session renders it twice (Vorn playing, Vorn bypassed by its own
-- bypass parameter) into DIR/wet.wav and DIR/bypassed.wav. Then, with "T"
-- at rest, track "I" gets the same sine and a second Vorn whose "Input
-- Level" is set the moment it is inserted, before any block ran, and the
-- session renders DIR/level.wav. Track "K", made after the renders, holds a
-- sine and Kesh. A few parameters of "T" and "K" are set, the session is
-- saved, closed and loaded again, and what was set is read back. Every
-- finding is a line "IW <what> ..." on stdout.

io.stdout:setvbuf("line")
local dir = arg[1]
local session_dir = dir .. "/session"

local function say(...)
  local parts = {"IW"}
  for _, v in ipairs({...}) do parts[#parts + 1] = tostring(v) end
  print(table.concat(parts, "\t"))
end

local function find_label(plugin, label)
  for i = 0, plugin:parameter_count() - 1 do
    if plugin:parameter_label(i) == label then return i end
  end
  return nil
end

-- Sets one stepped and one continuous parameter away from their defaults
-- (the bypass left alone) and reports what the plugin then holds.
local function set_some(name, proc)
  local plugin = proc:to_insert():plugin(0)
  local stepped, continuous = nil, nil
  for i = 0, plugin:parameter_count() - 1 do
    local _, d = plugin:get_parameter_descriptor(i, ARDOUR.ParameterDescriptor())
    local desc = d[2]
    if plugin:parameter_label(i) ~= "Master Bypass" and (stepped == nil or continuous == nil) then
      say("default", name, i, (ARDOUR.LuaAPI.get_processor_param(proc, i)))
      if stepped == nil and desc.integer_step and desc.upper - desc.lower >= 2 then
        stepped = i
        ARDOUR.LuaAPI.set_processor_param(proc, i, desc.lower + 2)
      elseif continuous == nil and not desc.toggled and not desc.integer_step and desc.upper > desc.lower then
        continuous = i
        ARDOUR.LuaAPI.set_processor_param(proc, i, desc.lower + 0.3 * (desc.upper - desc.lower))
      end
    end
  end
  for _, i in ipairs({stepped, continuous}) do
    say("set", name, i, (ARDOUR.LuaAPI.get_processor_param(proc, i)))
  end
  return {stepped, continuous}
end

local function describe(name, proc)
  local plugin = proc:to_insert():plugin(0)
  say("plugin", name, plugin:name(), plugin:parameter_count())
  for i = 0, plugin:parameter_count() - 1 do say("label", name, i, plugin:parameter_label(i)) end
end

-- A plug-in Ardour did not find ends the check (adding a nil processor
-- would crash the session).
local function insert(route, name, kind, index)
  local proc = ARDOUR.LuaAPI.new_plugin(Session, name, kind, "")
  if proc:isnil() then
    say("missing", name)
    close_session()
    os.exit(1)
  end
  say("inserted", name)
  route:add_processor_by_index(proc, index, nil, true)
  return proc
end

local function render(file)
  local export = Session:simple_export()
  export:set_name(file)
  export:set_folder(dir)
  export:set_range(0, 96000)
  local preset = export:set_preset("75969a1c-3133-4694-864b-a1fa50e43348")
  say("export", file, preset and export:run_export())
end

ARDOUR.config():set_hide_dummy_backend(false)
AudioEngine:set_backend("None (Dummy)", "", "")
create_session(session_dir, "s", 48000)

local function sine_track(name)
  local t = Session:new_audio_track(2, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order,
                                    ARDOUR.TrackMode.Normal, true):front()
  local sine = insert(t, "SinGen", ARDOUR.PluginType.Lua, 0)
  ARDOUR.LuaAPI.set_processor_param(sine, 0, 997)
  ARDOUR.LuaAPI.set_processor_param(sine, 1, -12)
  return t
end

local track = sine_track("T")
local vorn = insert(track, "Vorn", ARDOUR.PluginType.VST3, 1)
describe("Vorn", vorn)

render("wet")
local bypass = find_label(vorn:to_insert():plugin(0), "Master Bypass")
say("bypass", "Vorn", bypass)
ARDOUR.LuaAPI.set_processor_param(vorn, bypass, 1)
render("bypassed")
ARDOUR.LuaAPI.set_processor_param(vorn, bypass, 0)

-- What a user does first: insert, set, play. Nothing waits here.
track:set_active(false, nil)
local early_track = sine_track("I")
local early = insert(early_track, "Vorn", ARDOUR.PluginType.VST3, 1)
local level = find_label(early:to_insert():plugin(0), "Input Level")
local _, d = early:to_insert():plugin(0):get_parameter_descriptor(level, ARDOUR.ParameterDescriptor())
say("default", "Early", level, (ARDOUR.LuaAPI.get_processor_param(early, level)))
ARDOUR.LuaAPI.set_processor_param(early, level, d[2].lower + 0.9 * (d[2].upper - d[2].lower))
say("set", "Early", level, (ARDOUR.LuaAPI.get_processor_param(early, level)))
render("level")
track:set_active(true, nil)

local second = Session:new_audio_track(2, 2, nil, 1, "K", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true):front()
-- A source of its own, so that Ardour runs the track's blocks.
insert(second, "SinGen", ARDOUR.PluginType.Lua, 0)
local kesh = insert(second, "Kesh", ARDOUR.PluginType.VST3, 1)
describe("Kesh", kesh)

-- For a quarter of a second after it reports its values to the host a
-- processor takes what the host sends as their echo; the values go in after
-- that, and reach the processors with the blocks Ardour runs next.
ARDOUR.LuaAPI.usleep(600000)
local set = {Vorn = set_some("Vorn", vorn), Kesh = set_some("Kesh", kesh), Early = {level}}
ARDOUR.LuaAPI.usleep(200000)
Session:save_state("", false, false, false, false, false)
close_session()

-- Ardour keeps each parameter's value beside the plug-in's state, twice
-- (its ports and its controls); without them the values can only come back
-- through the modules' own state.
local path = session_dir .. "/s.ardour"
local file = assert(io.open(path, "r"))
local xml = file:read("a")
file:close()
local stripped, ports = xml:gsub("<Port id=\"%d+\" value=\"[^\"]*\"/>", "")
local controls
stripped, controls = stripped:gsub("<Controllable name=\"[^\"]*\" id=\"%d+\" flags=\"[^\"]*\" value=\"[^\"]*\" parameter=\"%d+\"/>", "")
say("ports", ports, controls)
file = assert(io.open(path, "w"))
file:write(stripped)
file:close()

load_session(session_dir, "s")
local places = {Vorn = {"T", 1}, Kesh = {"K", 1}, Early = {"I", 1}}
for name, place in pairs(places) do
  local route = Session:route_by_name(place[1])
  local proc = route:nth_plugin(place[2])
  say("loaded", name, not proc:isnil() and proc:to_insert():plugin(0):name() or "none")
  for _, i in ipairs(set[name]) do say("restored", name, i, (ARDOUR.LuaAPI.get_processor_param(proc, i))) end
end
close_session()
say("done")
