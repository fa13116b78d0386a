"""The vehicles of the game, in showroom order, shared by both content
generators: gen_content.py writes each vehicle's template from its entry,
gen_menu.py shows its name and sells it for its price.

The index in this list is the vehicle's number everywhere: the play scene's
template list, the showroom's models and prices, and the player's stored
choice and purchases ("CurrentVehicle", "VehiclePurchaseIndex" + number).
So vehicles are only ever added at the end; a vehicle already bought stays
bought under its number.

Handling (all per vehicle, read by the car controller):
  mass      kg of the chassis
  engine    newtons per driving (rear) wheel
  top       km/h above which the engine stops pushing
  grip      tyre friction slip (grip circle = suspension load x grip)
  relax     seconds for a sideways slide to settle (shorter: grippier)
  steer     (degrees at rest, degrees at speed)
  spring    (stiffness per kg, compression damping, relaxation damping, travel m)
The showroom's bars (speed, acceleration, handling) are computed from these
by the game; the prices below rise with the bars' mean, which a content test
checks.
"""

# The rider of a vehicle ridden astride (quad, bike): where the seat is and
# where the feet and hands go (the rig's limb goals), in the body's space.
QUAD_RIDER = dict(seat=[0, 0.9, -0.15], suit=[0.15, 0.3, 0.85],
                  targets=[("PegL", [-0.56, 0.47, 0.02]), ("PegR", [0.56, 0.47, 0.02]),
                           ("GripL", [-0.36, 1.0, 0.45]), ("GripR", [0.36, 1.0, 0.45])])
BIKE_RIDER = dict(seat=[0, 1.02, -0.3], suit=[0.9, 0.9, 0.92],
                  targets=[("PegL", [-0.16, 0.47, 0.02]), ("PegR", [0.16, 0.47, 0.02]),
                           ("GripL", [-0.36, 1.12, 0.5]), ("GripR", [0.36, 1.12, 0.5])])

VEHICLES = [
    dict(key="car_sport", name="VORTEX GT", obj="CarSport", model="vehicles/sport.glb", price=0,
         chassis=(1.8, 0.9, 4.2), wheels=(0.85, 1.3, 0.36), root_h=0.7, cam=(7, 2.8),
         mass=1200, engine=3200, top=126, grip=10.5, relax=0.09, steer=(32, 9), spring=(20, 4.4, 2.3, 0.5)),
    dict(key="truck_monster", name="BIG STOMPER", obj="TruckMonster", model="vehicles/monster_truck.glb", price=2500,
         chassis=(2.4, 1.2, 4.4), wheels=(1.2, 1.55, 0.8), root_h=1.0, cam=(8.5, 3.4), air_value=3.8, air_time=True,
         mass=1900, engine=6300, top=124, grip=10.0, relax=0.1, steer=(30, 8), spring=(14, 3.2, 2.0, 0.8)),
    dict(key="quad_rider", name="DUNE QUAD", obj="QuadRider", model="vehicles/quad.glb", price=5000,
         chassis=(1.2, 0.6, 1.9), wheels=(0.62, 0.72, 0.32), root_h=0.6, cam=(6, 2.4), air_value=2.0, rider=QUAD_RIDER,
         mass=450, engine=1400, top=124, grip=11.0, relax=0.08, steer=(34, 11), spring=(22, 4.4, 2.3, 0.45)),
    dict(key="buggy", name="SAND VIPER", obj="Buggy", model="vehicles/buggy.glb", price=8000,
         chassis=(1.9, 0.8, 3.6), wheels=(0.95, 1.22, 0.45), root_h=0.75, cam=(7, 2.8),
         mass=1000, engine=3300, top=130, grip=11.5, relax=0.075, steer=(32, 10), spring=(18, 4.0, 2.3, 0.6)),
    dict(key="muscle_car", name="THUNDER V8", obj="MuscleCar", model="vehicles/muscle_car.glb", price=12000,
         chassis=(1.9, 0.9, 4.6), wheels=(0.88, 1.42, 0.38), root_h=0.72, cam=(7.5, 2.9),
         mass=1500, engine=5600, top=140, grip=10.0, relax=0.1, steer=(30, 8), spring=(24, 4.6, 2.4, 0.45)),
    dict(key="stunt_bike", name="FLIP RIDER", obj="StuntBike", model="vehicles/stunt_bike.glb", price=18000,
         chassis=(0.8, 0.6, 1.9), wheels=(0.45, 0.75, 0.35), root_h=0.62, cam=(6, 2.4), air_value=2.0, rider=BIKE_RIDER,
         mass=380, engine=1500, top=142, grip=12.0, relax=0.07, steer=(34, 12), spring=(22, 4.4, 2.3, 0.45)),
]


def template_path(v):
    return "templates/vehicles/" + v["key"]
