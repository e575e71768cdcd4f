# Numbers and shapes of the game's own data files, spoiled by hand as a player or a level
# maker would. Each must stop the run with status 1 and a message naming the file.
#
# Scenes/1.json begins with {"objects": [ and its first entry is {"template":
# "Prefabs/Level/Camera"}; the edits below rely on that, and stay sh/sed/printf only.
set(data_level1 --headless --level 1 --save @DIR@/save.db --assets @ASSETS@)
set(data_validate1 --validate-levels --level 1 --save @DIR@/save.db --assets @ASSETS@)
set(data_headless --headless --frames 5 --save @DIR@/save.db --assets @ASSETS@)

# A position far outside any world.
robust_case(data_scene_position_1e308 1 "\"position\" holds 1e+308"
  "sed -i '0,/\"Prefabs\\/Level\\/Camera\"}/s//\"Prefabs\\/Level\\/Camera\"}, {\"name\": \"Far\", \"position\": [1e308, 0]}/' $ASSETS/Scenes/1.json"
  ${data_level1})
robust_case(data_scene_position_1e308_validate 1 "Scenes/1.json: Far"
  "sed -i '0,/\"Prefabs\\/Level\\/Camera\"}/s//\"Prefabs\\/Level\\/Camera\"}, {\"name\": \"Far\", \"position\": [1e308, 0]}/' $ASSETS/Scenes/1.json"
  ${data_validate1})
# A size of a component beyond the world, read by the physics layer.
robust_case(data_scene_collider_size_1e30 1 "\"size\" holds 1e+30"
  "sed -i '0,/\"Prefabs\\/Level\\/Camera\"}/s//\"Prefabs\\/Level\\/Camera\"}, {\"name\": \"Huge\", \"components\": [{\"type\": \"Body\", \"bodyType\": \"static\"}, {\"type\": \"BoxCollider\", \"size\": [1e30, 1]}]}/' $ASSETS/Scenes/1.json"
  ${data_level1})

# A number too large for a double, in a scene and in a table.
robust_case(data_scene_number_overflow 1 "number overflow parsing '1e999'"
  "sed -i '0,/\"Prefabs\\/Level\\/Camera\"}/s//\"Prefabs\\/Level\\/Camera\", \"rotation\": 1e999}/' $ASSETS/Scenes/1.json"
  ${data_level1})
robust_case(data_level_table_number_overflow 1 "Json/Level.json: not valid JSON near line 2"
  "sed -i '0,/\"levelGoal\": [0-9]*/s//\"levelGoal\": 1e999/' $ASSETS/Json/Level.json"
  ${data_level1})
robust_case(data_level_table_number_overflow_validate 1 "number overflow"
  "sed -i '0,/\"levelGoal\": [0-9]*/s//\"levelGoal\": 1e999/' $ASSETS/Json/Level.json"
  ${data_validate1})

# Far too much water, far too fine.
robust_case(data_water_fill_too_many 1 "\"count\" is 100000, outside 0 to 1000"
  "sed -i 's/\"type\": \"WaterFill\", \"count\": [0-9]*, \"radius\": [0-9.]*/\"type\": \"WaterFill\", \"count\": 100000, \"radius\": 0.001/' $ASSETS/Scenes/1.json"
  ${data_level1})
robust_case(data_water_fill_too_fine 1 "\"radius\" is 0.001, outside 0.01"
  "sed -i 's/\"type\": \"WaterFill\", \"count\": [0-9]*, \"radius\": [0-9.]*/\"type\": \"WaterFill\", \"count\": 40, \"radius\": 0.001/' $ASSETS/Scenes/1.json"
  ${data_level1})

# Objects nested 5,000 deep: written with awk, one level of children per step.
robust_case(data_scene_nested_5000 1 "objects nest deeper than 64 levels"
  "awk 'BEGIN { printf \"{\\\"objects\\\": [{\\\"template\\\": \\\"Prefabs/Level/Camera\\\"}, \"; for (i = 0; i < 5000; i++) printf \"{\\\"name\\\": \\\"N\\\", \\\"children\\\": [\"; for (i = 0; i < 5000; i++) printf \"]}\"; print \"]}\" }' > $ASSETS/Scenes/1.json"
  ${data_level1})

# Art a level asks for that does not ship: the check draws nothing, and still finds it.
robust_case(data_scene_sprite_missing_validate 1 "1 MISSING RESOURCE(S)"
  "sed -i '0,/\"sprite\": \"stick\"/s//\"sprite\": \"no_such_stick\"/' $ASSETS/Scenes/1.json"
  ${data_validate1})

# Level scenes that are not scenes.
robust_case(data_scene_malformed 1 "Scenes/1.json: the scene cannot be read"
  "printf '{\"objects\": [' > $ASSETS/Scenes/1.json" ${data_level1})
robust_case(data_scene_malformed_validate 1 "level 1: cannot start: Scenes/1.json"
  "printf '{\"objects\": [' > $ASSETS/Scenes/1.json" ${data_validate1})
robust_case(data_scene_empty_file 1 "malformed JSON in resource"
  ": > $ASSETS/Scenes/1.json" ${data_level1})
robust_case(data_scene_not_an_object 1 "a scene must be a JSON object with an \"objects\" array"
  "printf '[1, 2, 3]' > $ASSETS/Scenes/1.json" ${data_level1})
robust_case(data_scene_no_objects 1 "Scenes/1.json: the scene has no objects"
  "printf '{\"objects\": []}' > $ASSETS/Scenes/1.json" ${data_validate1})

# Level rows that cannot make a playable level. Row 1 is the first line of Level.json
# after the opening bracket.
robust_case(data_level_goal_missing 1 "Json/Level.json: element 0 (level 1): has no member \"levelGoal\""
  "sed -i '0,/, \"levelGoal\": [0-9]*/s///' $ASSETS/Json/Level.json" ${data_level1})
robust_case(data_level_goal_zero 1 "member \"levelGoal\" is 0"
  "sed -i '0,/\"levelGoal\": [0-9]*/s//\"levelGoal\": 0/' $ASSETS/Json/Level.json" ${data_validate1})
robust_case(data_level_goal_negative 1 "member \"levelGoal\" is -5"
  "sed -i '0,/\"levelGoal\": [0-9]*/s//\"levelGoal\": -5/' $ASSETS/Json/Level.json" ${data_level1})
robust_case(data_level_coefficient_zero 1 "member \"coefficient\" is 0"
  "sed -i '0,/\"coefficient\": [0-9]*/s//\"coefficient\": 0/' $ASSETS/Json/Level.json" ${data_level1})
robust_case(data_level_coefficient_negative 1 "member \"coefficient\" is -14"
  "sed -i '0,/\"coefficient\": [0-9]*/s//\"coefficient\": -14/' $ASSETS/Json/Level.json"
  ${data_validate1})

# A global that would stop energy from ever refilling fails the table, in every mode.
robust_case(data_global_energy_seconds_zero 1 "global 12 (seconds per energy point) must be a whole number of at least 1"
  "sed -i 's/{\"ID\": 12, \"value\": \"[0-9]*\"}/{\"ID\": 12, \"value\": \"0\"}/' $ASSETS/Json/Global.json"
  ${data_headless})
