// The browser's navigation: Recast/Detour compiled to WebAssembly (the @recast-navigation npm
// packages, loaded by the page before the game starts and handed over as
// window.footballRecast = {core, generators}). The game's navigation backend calls these few
// functions; vectors go through the game's memory as float triples. The calls made every step
// (a move, new parameters, a halt, a read) go straight to the library's raw bindings with
// objects made once: its friendlier wrappers make and free several objects in its own memory
// on every call, which costs a slow phone more than the query itself. The numbers an agent's
// read, halt and new parameters touch are read and written in the library's memory directly
// (where its own setters put them, found once), not one binding call per number.
mergeInto(LibraryManager.library, {
  $footballNav: {
    mesh: null, query: null, crowd: null,
    agents: {},      // by crowd index: the library's raw agent
    sentParams: {},  // by crowd index: the 8 floats of the parameters it was last given
    scratch: null,   // raw objects reused by every query: {ref, point, over, params, filter}
    idle: {},        // by crowd index: its move request was dropped and none was asked since
    target: 0,       // three floats in the library's memory: a move target handed over in place
    // Word offsets from an agent's start of its position, velocities and neighbour count, and
    // of the parameters' seven numbers and three flags (these in bytes); null where they were
    // not found, and every access goes through the library's setters and getters.
    agentLayout: undefined, paramsLayout: undefined,
    memory: function () { return footballNav.lib().core.Raw.Module; },
    // Where `write(mark)` puts the mark within `span` entries of the library's `view` from
    // `first`: its index, or -1 unless it is found exactly once.
    locate: function (view, first, span, mark, write) {
      write(mark);
      var v = footballNav.memory()[view], at = -1;
      for (var i = 0; i < span; i++) {
        if (v[first + i] !== mark) continue;
        if (at >= 0) return -1;
        at = i;
      }
      return at;
    },
    findAgentLayout: function (a) {
      var kMark = 7654321.5, kSpan = 1024, w = a.ptr >> 2, layout = {};
      var vectors = ['npos', 'vel', 'dvel', 'nvel'];
      for (var k = 0; k < vectors.length; k++) {
        var name = vectors[k], old = a['get_' + name](0);
        layout[name] = footballNav.locate('HEAPF32', w, kSpan, kMark, function (m) { a['set_' + name](0, m); });
        a['set_' + name](0, old);
        if (layout[name] < 0) return null;
      }
      var count = a.get_nneis();
      layout.nneis = footballNav.locate('HEAP32', w, kSpan, kMark | 0, function (m) { a.set_nneis(m); });
      a.set_nneis(count);
      return layout.nneis < 0 ? null : layout;
    },
    findParamsLayout: function (p) {
      var kMark = 7654321.5, kFlagMark = 0xa5, kSpan = 64, floats = [], flags = [];
      var numbers = ['radius', 'height', 'maxAcceleration', 'maxSpeed', 'collisionQueryRange', 'pathOptimizationRange', 'separationWeight'];
      var bytes = ['updateFlags', 'obstacleAvoidanceType', 'queryFilterType'];
      numbers.concat(bytes).forEach(function (n) { p['set_' + n](0); });
      p.set_userData(0);
      for (var k = 0; k < numbers.length; k++) {
        var set = p['set_' + numbers[k]].bind(p);
        floats.push(footballNav.locate('HEAPF32', p.ptr >> 2, kSpan >> 2, kMark, set));
        set(0);
      }
      for (var k = 0; k < bytes.length; k++) {
        var set = p['set_' + bytes[k]].bind(p);
        flags.push(footballNav.locate('HEAPU8', p.ptr, kSpan, kFlagMark, set));
        set(0);
      }
      return floats.concat(flags).indexOf(-1) >= 0 ? null : {floats: floats, flags: flags};
    },
    lib: function () {
      if (!window.footballRecast) throw new Error('navigation: the page did not load the navigation library');
      return window.footballRecast;
    },
    vec: function (ptr) { return {x: HEAPF32[ptr >> 2], y: HEAPF32[(ptr >> 2) + 1], z: HEAPF32[(ptr >> 2) + 2]}; },
    array: function (ptr) { return [HEAPF32[ptr >> 2], HEAPF32[(ptr >> 2) + 1], HEAPF32[(ptr >> 2) + 2]]; },
    put: function (ptr, v) { HEAPF32[ptr >> 2] = v.x; HEAPF32[(ptr >> 2) + 1] = v.y; HEAPF32[(ptr >> 2) + 2] = v.z; },
    // Agent parameters as 8 floats: radius, height, acceleration, speed, collision query range,
    // path optimisation range, separation weight, update flags.
    params: function (ptr) {
      var f = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + 8);
      return {radius: f[0], height: f[1], maxAcceleration: f[2], maxSpeed: f[3], collisionQueryRange: f[4],
              pathOptimizationRange: f[5], separationWeight: f[6], updateFlags: f[7] | 0,
              obstacleAvoidanceType: 0, queryFilterType: 0};
    },
    // Keeps the 8 floats at `ptr` as the agent's last parameters; false when they were those.
    keepParams: function (index, ptr) {
      var kept = footballNav.sentParams[index] || (footballNav.sentParams[index] = new Float32Array(8).fill(NaN));
      var f = ptr >> 2, changed = false;
      for (var i = 0; i < 8; i++) if (kept[i] !== HEAPF32[f + i]) { kept[i] = HEAPF32[f + i]; changed = true; }
      return changed;
    },
    // The nearest mesh polygon to `pos` within the half extents `ext`: its reference (0 for
    // none), with the point in scratch.point.
    nearest: function (pos, ext) {
      var s = footballNav.scratch;
      var status = footballNav.query.raw.findNearestPoly(footballNav.array(pos), footballNav.array(ext), s.filter, s.ref, s.point, s.over);
      return footballNav.lib().core.statusSucceed(status) ? s.ref.value : 0;
    },
    destroy: function () {
      var s = footballNav.scratch;
      if (s) {
        var Raw = footballNav.lib().core.Raw;
        Raw.destroy(s.ref); Raw.destroy(s.point); Raw.destroy(s.over); Raw.destroy(s.params);
      }
      if (footballNav.target) footballNav.memory()._free(footballNav.target);
      footballNav.target = 0;
      if (footballNav.crowd) footballNav.crowd.destroy();
      if (footballNav.query) footballNav.query.destroy();
      if (footballNav.mesh) footballNav.mesh.destroy();
      footballNav.crowd = footballNav.query = footballNav.mesh = footballNav.scratch = null;
      footballNav.agents = {};
      footballNav.sentParams = {};
      footballNav.idle = {};
      footballNav.agentLayout = footballNav.paramsLayout = undefined;
    },
  },

  // Builds the mesh from a triangle soup and makes the query and the crowd. Settings: cell
  // size, cell height, agent radius, height and climb (metres), then the crowd's maximum agent
  // count and radius. Returns 1, or 0 with the reason on the console.
  football_nav_build__deps: ['$footballNav'],
  football_nav_build: function (verts, vertCount, tris, triCount, settings) {
    footballNav.destroy();
    var lib = footballNav.lib();
    var s = HEAPF32.subarray(settings >> 2, (settings >> 2) + 7);
    var positions = HEAPF32.slice(verts >> 2, (verts >> 2) + vertCount * 3);
    var indices = HEAP32.slice(tris >> 2, (tris >> 2) + triCount * 3);
    var cs = s[0], ch = s[1];
    var result = lib.generators.generateSoloNavMesh(positions, indices, {
      cs: cs, ch: ch, walkableSlopeAngle: 45,
      walkableHeight: Math.ceil(s[3] / ch), walkableClimb: Math.floor(s[4] / ch), walkableRadius: Math.ceil(s[2] / cs),
      // Areas as the side of a square, sample distance in cells, sample error in cell heights.
      maxEdgeLen: 0, maxSimplificationError: 1.3, minRegionArea: 8, mergeRegionArea: 20,
      maxVertsPerPoly: 6, detailSampleDist: 6, detailSampleMaxError: 1,
    });
    if (!result.success) {
      console.error('navigation mesh: ' + (result.error || 'cannot be built'));
      return 0;
    }
    footballNav.mesh = result.navMesh;
    footballNav.query = new lib.core.NavMeshQuery(result.navMesh);
    footballNav.crowd = new lib.core.Crowd(result.navMesh, {maxAgents: s[5] | 0, maxAgentRadius: s[6]});
    // Obstacle avoidance at low quality: 5 directions, 2 rings, 1 refinement pass.
    var raw = footballNav.crowd.raw;
    var oa = raw.getObstacleAvoidanceParams(0);
    oa.velBias = 0.5; oa.adaptiveDivs = 5; oa.adaptiveRings = 2; oa.adaptiveDepth = 1;
    raw.setObstacleAvoidanceParams(0, oa);
    var Raw = lib.core.Raw;
    footballNav.scratch = {ref: new Raw.UnsignedIntRef(), point: new Raw.Vec3(), over: new Raw.BoolRef(),
                           params: new Raw.Module.dtCrowdAgentParams(), filter: footballNav.query.defaultFilter.raw};
    footballNav.paramsLayout = footballNav.findParamsLayout(footballNav.scratch.params);
    footballNav.target = footballNav.memory()._malloc(12);
    if (!footballNav.paramsLayout) console.warn('navigation: agent parameters are sent through the library\'s setters');
    return 1;
  },

  // The mesh as one flat polygon, when it is one: tile 0 holding the only polygon and its only
  // detail mesh, walkable by the default filter, with every vertex at one height. Writes that
  // height and then x, z of each corner (at most `maxCorners`) to `out` and the polygon's
  // reference to `ref`; returns the number of corners, or 0 for any other mesh.
  football_nav_flat__deps: ['$footballNav'],
  football_nav_flat: function (out, ref, maxCorners) {
    var mesh = footballNav.mesh, filter = footballNav.scratch && footballNav.scratch.filter;
    if (!mesh || !filter || mesh.getMaxTiles() < 1) return 0;
    var tile = mesh.getTile(0), header = tile && tile.header();
    if (!header || header.polyCount() !== 1 || header.detailMeshCount() !== 1) return 0;
    var poly = tile.polys(0), n = poly.vertCount();
    var kGround = 0;  // the library's polygon type of walkable ground
    if (poly.getType() !== kGround || (poly.flags() & filter.getIncludeFlags()) === 0 ||
        (poly.flags() & filter.getExcludeFlags()) !== 0 || n < 3 || n > maxCorners) return 0;
    var level = tile.verts(poly.verts(0) * 3 + 1);
    for (var i = 0; i < header.vertCount(); i++) if (tile.verts(i * 3 + 1) !== level) return 0;
    for (var i = 0; i < header.detailVertCount(); i++) if (tile.detailVerts(i * 3 + 1) !== level) return 0;
    var f = out >> 2;
    HEAPF32[f] = level;
    for (var i = 0; i < n; i++) {
      HEAPF32[f + 1 + i * 2] = tile.verts(poly.verts(i) * 3);
      HEAPF32[f + 2 + i * 2] = tile.verts(poly.verts(i) * 3 + 2);
    }
    HEAPU32[ref >> 2] = mesh.getPolyRefBase(tile);
    return n;
  },

  football_nav_clear__deps: ['$footballNav'],
  football_nav_clear: function () { footballNav.destroy(); },

  // The mesh point nearest `pos` within the half extents `ext`: 1 and the point in `out`, or 0.
  football_nav_nearest__deps: ['$footballNav'],
  football_nav_nearest: function (pos, ext, out) {
    if (!footballNav.query || !footballNav.nearest(pos, ext)) return 0;
    footballNav.put(out, footballNav.scratch.point);
    return 1;
  },

  // Adds an agent at `pos`; returns its crowd index or -1 when the crowd is full.
  football_nav_add__deps: ['$footballNav'],
  football_nav_add: function (pos, params) {
    var agent = footballNav.crowd.addAgent(footballNav.vec(pos), footballNav.params(params));
    if (!agent || agent.agentIndex < 0) return -1;
    var a = footballNav.agents[agent.agentIndex] = footballNav.crowd.raw.getEditableAgent(agent.agentIndex);
    if (footballNav.agentLayout === undefined) {
      footballNav.agentLayout = footballNav.findAgentLayout(a);
      if (!footballNav.agentLayout) console.warn('navigation: agents are read through the library\'s getters');
    }
    delete footballNav.sentParams[agent.agentIndex];
    delete footballNav.idle[agent.agentIndex];
    footballNav.keepParams(agent.agentIndex, params);
    return agent.agentIndex;
  },

  football_nav_remove__deps: ['$footballNav'],
  football_nav_remove: function (index) {
    if (footballNav.crowd) footballNav.crowd.removeAgent(index);
    delete footballNav.agents[index];
    delete footballNav.sentParams[index];
    delete footballNav.idle[index];
  },

  // New parameters for an agent; the same ones again change nothing and are not sent.
  football_nav_set_params__deps: ['$footballNav'],
  football_nav_set_params: function (index, params) {
    if (!footballNav.keepParams(index, params)) return;
    var p = footballNav.scratch.params, layout = footballNav.paramsLayout;
    if (layout) {
      var m = footballNav.memory(), f = m.HEAPF32, w = p.ptr >> 2, from = params >> 2;
      for (var i = 0; i < 7; i++) f[w + layout.floats[i]] = HEAPF32[from + i];
      m.HEAPU8[p.ptr + layout.flags[0]] = HEAPF32[from + 7] | 0;
      // Avoidance type and query filter stay 0, as findParamsLayout left them.
      footballNav.crowd.raw.updateAgentParameters(index, p);
      return;
    }
    var v = footballNav.params(params);
    p.radius = v.radius; p.height = v.height; p.maxAcceleration = v.maxAcceleration; p.maxSpeed = v.maxSpeed;
    p.collisionQueryRange = v.collisionQueryRange; p.pathOptimizationRange = v.pathOptimizationRange;
    p.separationWeight = v.separationWeight; p.updateFlags = v.updateFlags;
    p.obstacleAvoidanceType = v.obstacleAvoidanceType; p.queryFilterType = v.queryFilterType; p.userData = 0;
    footballNav.crowd.raw.updateAgentParameters(index, p);
  },

  // Asks the agent to walk to the mesh point nearest `pos` within `ext`: 1 and that point in
  // `out`, or 0 when no mesh point is near.
  football_nav_move__deps: ['$footballNav'],
  football_nav_move: function (index, pos, ext, out) {
    var ref = footballNav.nearest(pos, ext);
    if (!ref) return 0;
    var point = footballNav.scratch.point;
    footballNav.crowd.raw.requestMoveTarget(index, ref, [point.x, point.y, point.z]);
    footballNav.idle[index] = false;
    footballNav.put(out, point);
    return 1;
  },

  // Asks the agent to walk to the point `pos` on the polygon `ref`, found without a search.
  football_nav_request__deps: ['$footballNav'],
  football_nav_request: function (index, ref, pos) {
    var to = footballNav.memory().HEAPF32, t = footballNav.target >> 2, from = pos >> 2;
    to[t] = HEAPF32[from]; to[t + 1] = HEAPF32[from + 1]; to[t + 2] = HEAPF32[from + 2];
    footballNav.crowd.raw.requestMoveTarget(index, ref >>> 0, footballNav.target);
    footballNav.idle[index] = false;
  },

  // Drops the move request and stands the agent still at once. A request already dropped is
  // not dropped again: the library's update leaves an agent without one as it was.
  football_nav_halt__deps: ['$footballNav'],
  football_nav_halt: function (index) {
    if (!footballNav.idle[index]) {
      footballNav.crowd.raw.resetMoveTarget(index);
      footballNav.idle[index] = true;
    }
    var a = footballNav.agents[index], layout = footballNav.agentLayout;
    if (layout) {
      var f = footballNav.memory().HEAPF32, w = a.ptr >> 2;
      for (var i = 0; i < 3; ++i) f[w + layout.vel + i] = f[w + layout.dvel + i] = f[w + layout.nvel + i] = 0;
      return;
    }
    for (var i = 0; i < 3; ++i) { a.set_vel(i, 0); a.set_dvel(i, 0); a.set_nvel(i, 0); }
  },

  football_nav_update__deps: ['$footballNav'],
  football_nav_update: function (dt) { footballNav.crowd.raw.update(dt, undefined); },

  // Position, velocity and neighbour count of one agent: 7 floats at `out`.
  football_nav_read__deps: ['$footballNav'],
  football_nav_read: function (index, out) {
    var a = footballNav.agents[index], layout = footballNav.agentLayout;
    var f = out >> 2;
    if (layout) {
      var m = footballNav.memory(), from = m.HEAPF32, w = a.ptr >> 2;
      for (var i = 0; i < 3; ++i) { HEAPF32[f + i] = from[w + layout.npos + i]; HEAPF32[f + 3 + i] = from[w + layout.vel + i]; }
      HEAPF32[f + 6] = m.HEAP32[w + layout.nneis];
      return;
    }
    for (var i = 0; i < 3; ++i) { HEAPF32[f + i] = a.get_npos(i); HEAPF32[f + 3 + i] = a.get_vel(i); }
    HEAPF32[f + 6] = a.get_nneis();
  },
});
