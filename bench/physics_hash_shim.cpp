// A measuring aid, not part of the game: preloaded into a program that steps the physics
// (level_validator, podium-dash --headless, bench_physics), it folds every collision object's
// pose, every body's velocities and every contact point with its impulse into one hash before
// each step's solve, and prints "physics hash H over N solves" at exit. Two builds that print
// the same hash for the same run moved every body bit for bit alike; a change meant to leave
// the simulation alone (a memory layout, a cheaper query) is checked this way, far more strictly
// than by comparing race times. Build and use (bench/README.md, "Physics step"):
//   g++ -shared -fPIC -O2 -I/usr/include/bullet -o /tmp/ph.so bench/physics_hash_shim.cpp -ldl
//   LD_PRELOAD=/tmp/ph.so build/release/tools/level_validator --players 5
// It hooks btSimulationIslandManager::buildAndProcessIslands, which Bullet's dynamics library
// calls through the collision library's exported symbol once per step.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>

namespace {

std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
std::uint64_t solves = 0;

void Mix(const void* p, std::size_t n) {
  const auto* c = static_cast<const unsigned char*>(p);
  for (std::size_t i = 0; i < n; ++i) hash = (hash ^ c[i]) * 1099511628211ull;
}

void MixVector(const btVector3& v) { Mix(&v[0], 3 * sizeof(btScalar)); }

struct Report {
  ~Report() {
    std::fprintf(stderr, "physics hash %016llx over %llu solves\n",
                 static_cast<unsigned long long>(hash), static_cast<unsigned long long>(solves));
  }
} report;

using BuildAndProcess = void (*)(btSimulationIslandManager*, btDispatcher*, btCollisionWorld*,
                                 btSimulationIslandManager::IslandCallback*);

}  // namespace

void btSimulationIslandManager::buildAndProcessIslands(btDispatcher* dispatcher,
                                                       btCollisionWorld* world,
                                                       IslandCallback* callback) {
  static auto next =
      reinterpret_cast<BuildAndProcess>(dlsym(RTLD_NEXT,
                                              "_ZN25btSimulationIslandManager22buildAndProcessIslan"
                                              "dsEP12btDispatcherP16btCollisionWorldPNS_"
                                              "14IslandCallbackE"));
  ++solves;
  const btCollisionObjectArray& objects = world->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btTransform& t = objects[i]->getWorldTransform();
    MixVector(t.getOrigin());
    for (int row = 0; row < 3; ++row) MixVector(t.getBasis()[row]);
    if (const btRigidBody* body = btRigidBody::upcast(objects[i])) {
      MixVector(body->getLinearVelocity());
      MixVector(body->getAngularVelocity());
    }
  }
  const int manifolds = dispatcher->getNumManifolds();
  Mix(&manifolds, sizeof manifolds);
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
    const int points = manifold->getNumContacts();
    Mix(&points, sizeof points);
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      MixVector(point.m_positionWorldOnB);
      Mix(&point.m_appliedImpulse, sizeof point.m_appliedImpulse);
    }
  }
  next(this, dispatcher, world, callback);
}
