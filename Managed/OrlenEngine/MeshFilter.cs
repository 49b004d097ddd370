using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // Names the mesh of a game object and hands it to its MeshRenderer. Reading mesh gives the
    // filter's own copy of the shared mesh, made once.
    public sealed class MeshFilter : Component
    {
        public extern Mesh sharedMesh
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern Mesh mesh
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }
    }
}
