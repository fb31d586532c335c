/*
 * Lays out a bus's body box and axles, from a given box or from a length behind a fixed nose, and
 * works out wheel places from those stored fields alone. The extra axle of a six-wheeler is pushed
 * last but sits ahead of the first rear one, so axles is not sorted by Z.
 */
#include "platform/vehicle/VehicleGeometry.h"

namespace platform {

VehicleGeometry VehicleGeometry::fromBox(glm::vec3 centre, glm::vec3 size, int wheelCount, float wheelRadius) {
  VehicleGeometry g;
  g.bodyCentre = centre;
  g.bodySize = size;
  g.wheelRadius = wheelRadius;
  g.trackHalf = size.x * 0.5f - 0.15f;
  const float front = centre.z - size.z * 0.5f + size.z * 0.18f;
  const float rear = centre.z + size.z * 0.5f - size.z * 0.2f;
  g.axles = {front, rear};
  if (wheelCount >= 6) g.axles.push_back(rear - wheelRadius * 2.3f);
  return g;
}

VehicleGeometry VehicleGeometry::bus(float length, int wheelCount, float wheelRadius) {
  VehicleGeometry g;
  g.bodySize = {kWidth, 2.6f, length};
  g.bodyCentre = {0.0f, kFloorHeight + g.bodySize.y * 0.5f, kNose + length * 0.5f};
  g.wheelRadius = wheelRadius;
  g.trackHalf = kWidth * 0.5f - 0.15f;
  // rear() reads bodyCentre and bodySize, so both must be set by now; length 11 gives 5.5 - 2.2 =
  // 3.3.
  const float rear = g.rear() - length * 0.2f;
  g.axles = {kNose + kFrontOverhang, rear};
  if (wheelCount >= 6) g.axles.push_back(rear - wheelRadius * 2.3f);
  return g;
}

glm::vec3 VehicleGeometry::wheelPosition(int wheel) const {
  const float side = wheel % 2 == 0 ? -1.0f : 1.0f;
  // Two wheels share each axle, so wheel 3 is the right one on axles[1]; wheel must lie in
  // 0..wheelCount() - 1.
  return {bodyCentre.x + side * trackHalf, wheelRadius, axles[static_cast<std::size_t>(wheel / 2)]};
}

float VehicleGeometry::wheelbase() const {
  if (axles.size() < 2) return 0.0f;
  float rear = 0.0f;
  for (std::size_t i = 1; i < axles.size(); ++i) rear += axles[i];
  return rear / static_cast<float>(axles.size() - 1) - axles.front();
}

}  // namespace platform
