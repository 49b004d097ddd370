using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // Emits and moves particles. Play and Stop reach the systems below it too, through every
    // child that has one.
    public sealed class ParticleSystem : Component
    {
        public void Play()
        {
            Play(true);
        }

        public void Play(bool withChildren)
        {
            if (!withChildren)
            {
                Internal_Play(this);
                return;
            }
            foreach (ParticleSystem system in GetParticleSystems(this))
                Internal_Play(system);
        }

        public void Stop()
        {
            Stop(true);
        }

        public void Stop(bool withChildren)
        {
            if (!withChildren)
            {
                Internal_Stop(this);
                return;
            }
            foreach (ParticleSystem system in GetParticleSystems(this))
                Internal_Stop(system);
        }

        // The root first, then the systems below it, depth first; null for a destroyed root.
        internal static ParticleSystem[] GetParticleSystems(ParticleSystem root)
        {
            if (!root)
                return null;
            List<ParticleSystem> systems = new List<ParticleSystem>();
            systems.Add(root);
            CollectChildParticleSystems(root.transform, systems);
            return systems.ToArray();
        }

        // A child without a system ends the search along its branch.
        private static void CollectChildParticleSystems(Transform transform, List<ParticleSystem> systems)
        {
            foreach (Transform child in transform)
            {
                ParticleSystem system = child.gameObject.GetComponent<ParticleSystem>();
                if (system != null)
                {
                    systems.Add(system);
                    CollectChildParticleSystems(child, systems);
                }
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Internal_Play(ParticleSystem self);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Internal_Stop(ParticleSystem self);
    }
}
