#pragma once
// The scenery of the environments, built in code like the rest of the art:
// city blocks for Destruction, sandstone mesas for the Mega Ramp canyon,
// cloud banks for Sky Track, stands and floodlight masts for the Arena, and
// trees and rocks for the Free Ride hills. Colours are in the vertices; each
// piece stands on y = 0 unless it says otherwise.
#include "platform/render/image.h"
#include "platform/render/mesh.h"

namespace sl::art {

// One city building `size` big: walls of a palette colour picked by `seed`,
// bands of windows on every floor, a parapet and rooftop clutter (a water
// tank, air-conditioning boxes, an antenna) that varies with `seed`.
MeshData cityBuilding(Vec3 size, int seed);
// A flat-topped sandstone mesa `size` big, in stacked layers that step in
// as they rise, banded in desert reds and ochres; `seed` varies the steps.
MeshData mesa(Vec3 size, int seed);
// A slender rock spire (a hoodoo) `height` tall.
MeshData spire(float height, int seed);
// A saguaro cactus `height` tall.
MeshData cactus(float height, int seed);
// A cloud: overlapping flattened white puffs about `size` across, centred
// on the origin (it floats), shaded a little darker underneath.
MeshData cloud(Vec3 size, int seed);
// A grandstand `length` long along x: tiers of seats in two team colours
// rising away from the field (towards +z), a back wall and a roof on posts.
// Its front edge is at z = 0.
MeshData grandstand(float length, float tiers, Color seats, Color seatsAlt);
// A floodlight mast `height` tall with a frame of lamps facing -z.
MeshData floodlight(float height);
// A round-crowned tree and a pine, both about `height` tall.
MeshData broadleafTree(float height, int seed);
MeshData pineTree(float height, int seed);
// A grey boulder about `size` across.
MeshData boulder(float size, int seed);

// Pictures of the grounds: rippled desert sand, grass with mown stripes,
// and the paving of a city square.
Image sandImage();
Image grassImage();
Image pavingImage();

}  // namespace sl::art
