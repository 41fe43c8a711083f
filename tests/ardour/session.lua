-- Runs in Ardour's headless Lua session tool: ardour7-lua session.lua PHASE ...
--
--   build  DIR NAME OUT EQ6   creates the session, records the Dummy backend's 1 kHz sine
--                            on a stereo and a mono track, gives every other track a copy,
--                            inserts the plug-in, sets it up, saves, and exports the
--                            "state" track into the folder OUT
--   export DIR NAME TRACK WAV loads the saved session, solos TRACK and exports the master
--   recall DIR NAME           loads the saved session and prints every plug-in's values
--
-- Every phase prints what it found as "key value ..." lines and "done" as its last line,
-- so the caller can tell a finished run from one that died on the way.

io.stdout:setvbuf ("no")

local phase = arg[1]
local sessionDir, sessionName = arg[2], arg[3]
local pluginName = "K822 Halyard"
local rate = 48000
local leadIn = 12000 -- samples of silence before the recorded sine (0.25 s)

local function fail (message)
	print ("error " .. message)
	os.exit (1)
end

local function useDummyBackend ()
	local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
	if backend:isnil () then fail ("no Dummy backend") end
	-- Capture port 5 of 8 carries 1 kHz; the others sit a third of an octave apart.
	backend:set_device_name ("Sine Wave 1K, 1/3 Oct")
end

local function findPlugin (route)
	local i = 0
	while true do
		local proc = route:nth_plugin (i)
		if proc:isnil () then return nil end
		if proc:display_name () == pluginName then return proc end
		i = i + 1
	end
end

local function parameterIndex (plug, label)
	for i = 0, plug:parameter_count () - 1 do
		if plug:parameter_is_input (i) and plug:parameter_label (i) == label then return i end
	end
	fail ("no parameter " .. label)
end

local function setParameter (proc, label, value)
	local plug = proc:to_insert ():plugin (0)
	if not ARDOUR.LuaAPI.set_processor_param (proc, parameterIndex (plug, label), value) then
		fail ("cannot set " .. label)
	end
end

-- Every input parameter's value, as "value TRACK INDEX VALUE" lines.
local function printValues (trackName, proc)
	local plug = proc:to_insert ():plugin (0)
	for i = 0, plug:parameter_count () - 1 do
		if plug:parameter_is_input (i) then
			local v = ARDOUR.LuaAPI.get_processor_param (proc, i, true)
			print (string.format ("value %s %d %.9g", trackName, i, v))
		end
	end
end

local function exportMaster (wav)
	local range = Session:locations ():session_range_location ()
	local e = Session:simple_export ()
	-- A float WAV preset written to the test's own configuration folder.
	if not e:set_preset ("6b1f3c52-8d0e-4a7e-9c21-5f0d2a4b8e11") then fail ("no float WAV preset") end
	local folder, file = wav:match ("^(.*)/([^/]*)%.wav$")
	e:set_folder (folder)
	e:set_name (file)
	e:set_range (range:start ():samples (), range:_end ():samples ())
	if not e:check_outputs () then fail ("master has no outputs") end
	if not e:run_export () then fail ("export failed") end
	-- The tool's exporter corrupts the heap when it is destroyed (in its channels'
	-- destructor, also when the session closes), so it is kept, and the session left
	-- open, until the process ends without collecting either.
	keptExporter = e
	print ("exported " .. wav)
end

local function soloOnly (name)
	for route in Session:get_tracks ():iter () do
		route:solo_control ():set_value (route:name () == name and 1 or 0, PBD.GroupControlDisposition.NoGroup)
	end
	-- Solo changes take effect in the process thread.
	ARDOUR.LuaAPI.usleep (200000)
end

--==============================================================================
-- Tracks: name, channels, strict I/O, plug-in, settings (parameter label -> normalised
-- value), deactivated.
local function trackTable (eq6)
	local state = {}
	return {
		{ name = "ref", channels = 2, strict = true, record = true },
		{ name = "def", channels = 2, strict = true, plugin = true },
		-- Bands 8 to 10 drift at random; without them the plug-in is deterministic.
		{ name = "cmp", channels = 2, strict = true, plugin = true,
		  set = { ["EQ8 Actv"] = 0, ["EQ9 Actv"] = 0, ["EQ10 Actv"] = 0 } },
		{ name = "eq6", channels = 2, strict = true, plugin = true, set = { ["EQ 6"] = eq6 } },
		{ name = "byp", channels = 2, strict = true, plugin = true, set = { ["Bypass"] = 1 } },
		{ name = "deact", channels = 2, strict = true, plugin = true, deactivate = true },
		{ name = "state", channels = 2, strict = true, plugin = true, every = true },
		{ name = "mono", channels = 1, strict = true, plugin = true },
		{ name = "monoref", channels = 1, strict = true, record = true },
		{ name = "monoloose", channels = 1, strict = false, plugin = true },
	}
end

-- A spread of values for every parameter but the switches that would hide the rest: the
-- golden ratio walks the range evenly.
local keptAtDefault = { ["InfoDump"] = true, ["Bypass"] = true, ["Matrix Solo"] = true }
local function everyValue (i)
	return (0.37 + i * 0.6180339887) % 1.0
end

local function build (outDir, eq6)
	useDummyBackend ()
	if not create_session (sessionDir, sessionName, rate) then fail ("cannot create session") end

	local tracks = trackTable (eq6)
	for _, t in ipairs (tracks) do
		local list = Session:new_audio_track (t.channels, 2, nil, 1, t.name,
		                                      ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, false)
		local track = list:front ()
		if track:name () ~= t.name then fail ("track named " .. track:name ()) end
		track:set_strict_io (t.strict)
		track:input ():disconnect_all (nil)
		if t.record then
			for c = 0, t.channels - 1 do
				track:input ():audio (c):connect ("system:capture_5")
			end
			track:rec_enable_control ():set_value (1, PBD.GroupControlDisposition.NoGroup)
		end
		t.track = track
	end

	-- Only the sine on the recording tracks' inputs (no automatic connections).
	for _, t in ipairs (tracks) do
		if t.record then
			for c = 0, t.channels - 1 do
				local port = t.track:input ():audio (c)
				for p = 1, 8 do
					if port:connected_to ("system:capture_" .. p) ~= (p == 5) then
						fail ("input of " .. t.name .. " is not the 1 kHz sine alone")
					end
				end
			end
		end
	end

	-- Record 1.5 s on the recording tracks at once.
	local function waitFor (what, condition)
		for _ = 1, 1000 do
			if condition () then return end
			ARDOUR.LuaAPI.usleep (10000)
		end
		fail ("timed out waiting for " .. what)
	end
	Session:maybe_enable_record (false)
	Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
	waitFor ("recording", function () return Session:actively_recording () end)
	ARDOUR.LuaAPI.usleep (1500000)
	Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
	waitFor ("the transport to stop", function () return not Session:transport_rolling () end)
	Session:disable_record (false, false)
	-- Every other track plays a copy of the recording with its channel count, after
	-- silence, so the renders hold a hard onset.
	local recorded = {}
	for _, t in ipairs (tracks) do
		if t.record then
			waitFor ("the recording on " .. t.name, function () return t.track:playlist ():region_list ():size () == 1 end)
			t.track:rec_enable_control ():set_value (0, PBD.GroupControlDisposition.NoGroup)
			for region in t.track:playlist ():region_list ():iter () do recorded[t.channels] = region end
		end
	end
	local onset = Temporal.timepos_t (leadIn)
	local last = 0
	for _, t in ipairs (tracks) do
		local source = recorded[t.channels]
		local playlist = t.track:playlist ()
		if t.record then
			source:set_position (onset)
		else
			playlist:add_region (ARDOUR.RegionFactory.clone_region (source, true, false), onset, 1, false, 0, 0, false)
		end
		for region in playlist:region_list ():iter () do
			last = math.max (last, region:position ():samples () + region:length ():samples ())
		end
	end
	local range = Session:locations ():session_range_location ()
	if not range then fail ("no session range") end
	range:set (Temporal.timepos_t (0), Temporal.timepos_t (last))
	print ("range 0 " .. last)

	for _, t in ipairs (tracks) do
		if t.plugin then
			local proc = ARDOUR.LuaAPI.new_plugin (Session, pluginName, ARDOUR.PluginType.VST3, "")
			if proc:isnil () then fail ("plug-in not found") end
			if t.track:add_processor_by_index (proc, 0, nil, true) ~= 0 then fail ("cannot insert on " .. t.name) end
			local insert = proc:to_insert ()
			local plug = insert:plugin (0)
			print (string.format ("io %s %d %d", t.name, insert:input_streams ():n_audio (), insert:output_streams ():n_audio ()))
			print (string.format ("latency %s %d", t.name, proc:signal_latency ()))

			if t.name == "def" then
				print ("plugin " .. plug:name () .. "|" .. plug:maker ())
				for i = 0, plug:parameter_count () - 1 do
					if plug:parameter_is_input (i) then print (string.format ("parameter %d %s", i, plug:parameter_label (i))) end
				end
			end

			if t.set then
				for label, value in pairs (t.set) do setParameter (proc, label, value) end
			end
			if t.every then
				for i = 0, plug:parameter_count () - 1 do
					local label = plug:parameter_label (i)
					if plug:parameter_is_input (i) and not keptAtDefault[label] then
						ARDOUR.LuaAPI.set_processor_param (proc, i, everyValue (i))
					end
				end
				-- The left channel alone: the sine is the same in both, so the side is silent.
				setParameter (proc, "Matrix", 0.25)
			end
			if t.deactivate then proc:deactivate () end
			t.proc = proc
		end
	end

	-- The plug-in rounds values to its steps and tells the host from its own message
	-- thread; the values are read once that has happened.
	ARDOUR.LuaAPI.usleep (500000)
	for _, t in ipairs (tracks) do
		if t.proc then printValues (t.name, t.proc) end
	end

	-- The saved session renders the deterministic track, for the exporter to compare.
	soloOnly ("cmp")
	Session:save_state ("", false, false, false, false, false)

	-- The export last: the tool's export code now and then corrupts its heap on the way out.
	soloOnly ("state")
	exportMaster (outDir .. "/state-before.wav")
end

local function export (trackName, wav)
	useDummyBackend ()
	if not load_session (sessionDir, sessionName) then fail ("cannot load session") end
	if trackName ~= "" then soloOnly (trackName) end
	exportMaster (wav)
end

local function recall ()
	useDummyBackend ()
	if not load_session (sessionDir, sessionName) then fail ("cannot load session") end
	for track in Session:get_tracks ():iter () do
		local proc = findPlugin (track)
		if proc then
			print (string.format ("active %s %d", track:name (), proc:active () and 1 or 0))
			printValues (track:name (), proc)
		end
	end
	close_session ()
end

if phase == "build" then
	build (arg[4], tonumber (arg[5]))
elseif phase == "export" then
	export (arg[4], arg[5])
elseif phase == "recall" then
	recall ()
else
	fail ("unknown phase " .. tostring (phase))
end
print ("done")
-- Without closing the Lua state, so the kept exporter is never destroyed.
os.exit (0, false)
