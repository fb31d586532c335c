"""Shared helpers of the art sources: an empty scene, materials, parts made
from meshes and modifiers, and the export every source ends with.

Coordinates are the game's (x right, y up, nose towards -z, metres); they
become Blender's (x, -z, y) here and the glTF exporter turns them back.
"""
import hashlib
import math
import os

import bmesh
import bpy
from mathutils import Matrix, Vector

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))


def G(x, y, z):
    """A game point as a Blender vector."""
    return Vector((x, -z, y))


def reset():
    """An empty scene with nothing left of the factory start-up file."""
    for collection in (bpy.data.objects, bpy.data.meshes, bpy.data.materials, bpy.data.curves,
                       bpy.data.cameras, bpy.data.lights, bpy.data.images):
        for item in list(collection):
            collection.remove(item)


def linear(c):
    # The game's shader squares its colours; so does the file.
    return [c[0] * c[0], c[1] * c[1], c[2] * c[2]]


_materials = {}


def material(name, colour, metallic=0.0, roughness=0.8, emissive=None, alpha=1.0, tint=None):
    """A Principled material, made once a name. `tint` names the colour the
    game paints it with (the catalogue's "body" colour)."""
    if name in _materials:
        return _materials[name]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    p = m.node_tree.nodes["Principled BSDF"]
    p.inputs["Base Color"].default_value = linear(colour) + [1.0]
    p.inputs["Metallic"].default_value = metallic
    p.inputs["Roughness"].default_value = roughness
    if emissive is not None:
        p.inputs["Emission"].default_value = linear(emissive) + [1.0]
        p.inputs["Emission Strength"].default_value = 1.0
    if alpha < 1.0:
        p.inputs["Alpha"].default_value = alpha
        m.blend_method = "BLEND"
    if tint:
        m["tint"] = tint
    _materials[name] = m
    return m


def new_object(name, mesh, parent=None):
    o = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(o)
    if parent is not None:
        o.parent = parent
    return o


def empty(name, at=(0.0, 0.0, 0.0), parent=None):
    o = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(o)
    o.location = G(*at)
    if parent is not None:
        o.parent = parent
    return o


class Builder:
    """Collects faces for one part (one glTF mesh), each face with its
    material, in the part's own frame."""

    def __init__(self):
        self.bm = bmesh.new()
        self.slots = []

    def slot(self, mat):
        if mat not in self.slots:
            self.slots.append(mat)
        return self.slots.index(mat)

    def add(self, other_bm, mat, matrix=Matrix()):
        index = self.slot(mat)
        other_bm.transform(matrix)
        for f in other_bm.faces:
            f.material_index = index
        mesh = bpy.data.meshes.new("tmp")
        other_bm.to_mesh(mesh)
        other_bm.free()
        self.bm.from_mesh(mesh)
        bpy.data.meshes.remove(mesh)

    def add_object(self, obj, mat):
        """Adds an object's evaluated shape (modifiers applied) and removes it."""
        depsgraph = bpy.context.evaluated_depsgraph_get()
        evaluated = obj.evaluated_get(depsgraph)
        mesh = bpy.data.meshes.new_from_object(evaluated)
        if not mesh.vertices:
            # An exact boolean that fails leaves nothing: stop rather than ship a part with a hole for a body.
            raise SystemExit("%s: its modifiers left no geometry" % obj.name)
        bm = bmesh.new()
        bm.from_mesh(mesh)
        bpy.data.meshes.remove(mesh)
        data = obj.data
        bpy.data.objects.remove(obj)
        if data is not None and data.users == 0:
            if isinstance(data, bpy.types.Mesh):
                bpy.data.meshes.remove(data)
            else:
                bpy.data.curves.remove(data)
        self.add(bm, mat, obj_matrix(evaluated))

    def box(self, centre, size, mat, bevel=0.0, segments=2, rotation=None):
        bm = bmesh.new()
        bmesh.ops.create_cube(bm, size=1.0)
        bm.transform(Matrix.Diagonal((size[0], size[2], size[1], 1.0)))
        if bevel > 0.0:
            bmesh.ops.bevel(bm, geom=list(bm.edges), offset=min(bevel, min(size) * 0.45), segments=segments,
                            profile=0.5, affect="EDGES", clamp_overlap=True)
        m = Matrix.Translation(G(*centre))
        if rotation is not None:
            m = m @ rotation
        self.add(bm, mat, m)

    def cylinder_x(self, centre, radius, width, mat, segments=16, bevel=0.0):
        """A cylinder along the game's x (a wheel's axle)."""
        bm = bmesh.new()
        bmesh.ops.create_cone(bm, cap_ends=True, segments=segments, radius1=radius, radius2=radius, depth=width)
        if bevel > 0.0:
            rims = [e for e in bm.edges if abs(e.verts[0].co.z - e.verts[1].co.z) < 1e-6]
            bmesh.ops.bevel(bm, geom=rims, offset=bevel, segments=2, profile=0.5, affect="EDGES", clamp_overlap=True)
        self.add(bm, mat, Matrix.Translation(G(*centre)) @ Matrix.Rotation(math.radians(90), 4, "Y"))

    def cylinder_y(self, centre, radius, height, mat, segments=12):
        """An upright cylinder (posts, antennas, gauges lying flat)."""
        bm = bmesh.new()
        bmesh.ops.create_cone(bm, cap_ends=True, segments=segments, radius1=radius, radius2=radius, depth=height)
        self.add(bm, mat, Matrix.Translation(G(*centre)))

    def torus_x(self, centre, major, minor, mat, rotation=None, segments=20, ring=8):
        """A ring about the game's x axis (tyres, the steering wheel)."""
        bm = bmesh.new()
        rings = []
        for i in range(segments):
            a = 2.0 * math.pi * i / segments
            ring_verts = []
            for j in range(ring):
                b = 2.0 * math.pi * j / ring
                r = major + minor * math.cos(b)
                ring_verts.append(bm.verts.new((minor * math.sin(b), r * math.cos(a), r * math.sin(a))))
            rings.append(ring_verts)
        for i in range(segments):
            for j in range(ring):
                a, b = rings[i], rings[(i + 1) % segments]
                bm.faces.new((a[j], b[j], b[(j + 1) % ring], a[(j + 1) % ring]))
        m = Matrix.Translation(G(*centre))
        if rotation is not None:
            m = m @ rotation
        self.add(bm, mat, m)

    def text(self, body, centre, height, mat, facing):
        """Raised letters `height` tall, facing the game direction `facing`
        ("+x", "-x", "+z", "-z", "+y")."""
        curve = bpy.data.curves.new("text", type="FONT")
        curve.body = body
        curve.size = height * 1.35
        curve.extrude = 0.006
        curve.align_x = "CENTER"
        curve.align_y = "CENTER"
        curve.resolution_u = 3
        o = bpy.data.objects.new("text", curve)
        bpy.context.scene.collection.objects.link(o)
        x90 = Matrix.Rotation(math.radians(90), 4, "X")
        turn = {
            "+z": x90,
            "-z": Matrix.Rotation(math.radians(180), 4, "Z") @ x90,
            "+x": Matrix.Rotation(math.radians(90), 4, "Z") @ x90,
            "-x": Matrix.Rotation(math.radians(-90), 4, "Z") @ x90,
            "+y": Matrix(),
        }[facing]
        o.matrix_world = Matrix.Translation(G(*centre)) @ turn
        self.add_object(o, mat)

    def finish(self, name, parent=None, at=(0.0, 0.0, 0.0)):
        mesh = bpy.data.meshes.new(name)
        bmesh.ops.remove_doubles(self.bm, verts=list(self.bm.verts), dist=1e-5)
        self.bm.to_mesh(mesh)
        self.bm.free()
        for mat in self.slots:
            mesh.materials.append(mat)
        for poly in mesh.polygons:
            poly.use_smooth = False
        o = new_object(name, mesh, parent)
        o.location = G(*at)
        return o


def obj_matrix(o):
    return o.matrix_world.copy()


def far_copy(obj, ratio, error):
    """The part's distant shape: the same mesh decimated, a sibling named
    `<name>_far` that says how far it strays."""
    mod = obj.modifiers.new("far", "DECIMATE")
    mod.ratio = ratio
    mod.use_collapse_triangulate = True
    depsgraph = bpy.context.evaluated_depsgraph_get()
    mesh = bpy.data.meshes.new_from_object(obj.evaluated_get(depsgraph))
    obj.modifiers.remove(mod)
    mesh.name = obj.name + "_far"
    far = new_object(obj.name + "_far", mesh, obj.parent)
    far.location = obj.location
    far["distantError"] = error
    return far


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def export(out, sources):
    """Writes the scene as binary glTF, its sources' hashes in the scene's
    extras (paths from the repository's root, sorted)."""
    scene = bpy.context.scene
    scene["sources"] = {os.path.relpath(p, ROOT): sha256(p) for p in sorted(sources)}
    os.makedirs(os.path.dirname(out), exist_ok=True)
    bpy.ops.export_scene.gltf(filepath=out, export_format="GLB", export_extras=True, export_apply=True,
                              export_yup=True, export_cameras=False, export_lights=False,
                              export_animations=False, export_materials="EXPORT", export_texcoords=False,
                              export_normals=True, export_colors=False, will_save_settings=False)
